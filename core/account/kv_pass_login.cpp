/*
 * Sends the account and anti-addiction requests and turns their answers into static state, tips
 * and callbacks. The logins share PostLogin, whose successful answer fills OpenID, Token and
 * isBindCard and can store the name and password AutoLogin reads. BindCard has one service check
 * the real name, then binds it at the other with the login's Token. QueryAuthInfo parks its
 * callback and, by the player's status, runs it, asks for a binding, shows a notice that quits, or
 * starts the repeating play-time check. AppID has to be set before a login, and a login has to
 * come before the other requests.
 */
#include "core/account/kv_pass_login.h"

#include <utility>

#include "core/account/account_link.h"
#include "core/account/kv_pass_ui.h"
#include "core/account/login_module.h"
#include "core/account/qr_code_dialog.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/timer_module.h"
#include "core/connection/network_module.h"
#include "core/native/native_module.h"
#include "framework/http/http_manager.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "runtime/core/application.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

constexpr const char* kUsernameKey = "KVPass_Username";
constexpr const char* kPasswordKey = "KVPass_Password";
constexpr const char* kUserAgreeKey = "KVPass_UserAgree";
constexpr const char* kNoticeTitle = "提示";
constexpr const char* kPendingNotice = "您的信息正在认证中，请稍后重登。点击<确定>退出游戏。";
constexpr const char* kPlayTimeNotice =
    "按照版署要求，未成年玩家可在周五、周六、周日和法定节假日每晚20时至21时登陆游戏，其他时间无法"
    "登陆游戏。点击<确定>退出游戏。";

// Null without a client or without its config. The URL builders then return the bare path, such as
// "/auth/Query", and logging stays off.
const ClientConfig* Config() {
  const Client* client = Client::Ins();
  return client ? client->Config.get() : nullptr;
}

bool LogOn() {
  const ClientConfig* config = Config();
  return config && config->Log;
}

std::string DeviceID() {
  Client* client = Client::Ins();
  return client && client->Native ? client->Native->GetDeviceID() : std::string();
}

std::string ApiURL(const std::string& path) {
  const ClientConfig* config = Config();
  return (config ? config->AccountPassURL : std::string()) + path;
}

std::string AntiAddictionURL(const std::string& path) {
  const ClientConfig* config = Config();
  return (config ? config->AntiAddictionURL : std::string()) + path;
}

// Both anti-addiction posts start from this form. The uid is OpenID behind a prefix, so an OpenID
// of 42 goes out as sdk_42; before a login it is the prefix alone.
HttpForm AntiAddictionForm() {
  const ClientConfig* config = Config();
  HttpForm form;
  form.AddField("bizId", config ? config->AntiAddictionBizId : std::string());
  form.AddField("uid", "sdk_" + KVPassLogin::OpenID);
  return form;
}

// A lenient read: an answer that is not a JSON object reads as an empty one.
JObjectPtr AnswerObject(const HttpTransfer& www) {
  return JObject::OptParse(www.Body());
}

void QuitApp() {
  if (Client* client = Client::Ins(); client && client->Native) client->Native->Quit();
}

TimerModule* Timers() {
  Client* client = Client::Ins();
  return client ? client->Timer : nullptr;
}

// The repeating play-time check's registration, with the timer module that holds it (a
// restarted client has a new one, where an old handle names nothing).
struct PlayTimeRegistration {
  TimerModule* timers = nullptr;
  // Zero means that no timer is registered.
  TimerModule::Handle handle = 0;
};

PlayTimeRegistration& PlayTimeTimer() {
  static PlayTimeRegistration registration;
  return registration;
}

}  // namespace

const std::string KVPassLogin::LoginTip = "本游戏适合年满6周岁以上的用户使用，请合理控制游戏时间";

// An absent value reads as an empty string, which AutoLogin takes to mean that no account is
// stored.
std::string KVPassLogin::Username() {
  return PlayerPrefsAES::GetString(kUsernameKey, "").value_or("");
}

void KVPassLogin::SetUsername(const std::string& name) {
  PlayerPrefsAES::SetString(kUsernameKey, name);
}

std::string KVPassLogin::Password() {
  return PlayerPrefsAES::GetString(kPasswordKey, "").value_or("");
}

void KVPassLogin::SetPassword(const std::string& password) {
  PlayerPrefsAES::SetString(kPasswordKey, password);
}

bool KVPassLogin::UserAgree() {
  return PlayerPrefsAES::GetBool(kUserAgreeKey, false);
}

void KVPassLogin::SetUserAgree(bool agree) {
  PlayerPrefsAES::SetBool(kUserAgreeKey, agree);
}

// Reads the statics at the moment of the call, so RequestCallback stores the answer first and
// calls this last. Each call builds a new object.
JObjectPtr KVPassLogin::LoginData() {
  const JObjectPtr data = JObject::New();
  data->Add("type", kLoginType);
  data->Add("appid", AppID);
  data->Add("openid", OpenID);
  data->Add("token", Token);
  return data;
}

std::string KVPassLogin::FindPassword() {
  return ApiURL("/ucenter/user/reset_password.html");
}

std::string KVPassLogin::UserAgreement() {
  return ApiURL("/ucenter/user/license.html");
}

std::string KVPassLogin::Privacy() {
  return ApiURL("/ucenter/user/privacy.html");
}

void KVPassLogin::LogError(const std::string& operation, const std::string& error) {
  if (LogOn()) rt::Log::Warning("[KVPass] " + operation + " failed: " + error);
}

// The null pointers leave the username and pwd fields out of the form altogether, rather than
// sending them empty.
void KVPassLogin::QuickLogin(LoginCallback cb) {
  PostLogin("visitor login", "/ucenter/user/login_with_visitor", nullptr, nullptr, std::move(cb));
}

void KVPassLogin::Login(const std::string& username, const std::string& password,
                        LoginCallback cb) {
  PostLogin("login", "/ucenter/user/login_with_username", &username, &password, std::move(cb));
}

void KVPassLogin::Register(const std::string& username, const std::string& password,
                           LoginCallback cb) {
  PostLogin("register", "/ucenter/user/register_with_username", &username, &password,
            std::move(cb));
}

void KVPassLogin::PostLogin(const char* operation, const char* path, const std::string* username,
                            const std::string* password, LoginCallback cb) {
  const std::string device = DeviceID();
  HttpForm form;
  form.AddField("appid", AppID);
  form.AddField("device", device);
  form.AddField("version", kVersion);
  if (username) form.AddField("username", *username);
  if (password) form.AddField("pwd", *password);
  // The log line carries the request's identity but neither the user name nor the password.
  if (LogOn()) {
    rt::Log::Info(std::string("[KVPass] ") + operation + " appid=" + AppID + " device=" + device +
                  " version=" + kVersion);
  }
  // The answer comes after this method has returned, so the lambda owns a string copy of the
  // operation's name and the callback itself.
  HttpManager::Ins().Post(
      ApiURL(path), form,
      [operation = std::string(operation), cb = std::move(cb)](
          const std::optional<std::string>& error, const HttpTransfer& www) {
        if (error) LogError(operation, *error);
        // Runs on failure too: it shows the tip and returns null, so the caller's callback hears
        // of each outcome and can take down its wait tip.
        JObjectPtr data = RequestCallback(error, www);
        if (cb) cb(std::move(data));
      },
      {}, HttpManager::DEFAUT_TIMEOUT);
}

JObjectPtr KVPassLogin::RequestCallback(const std::optional<std::string>& error,
                                        const HttpTransfer& www) {
  if (error) {
    CommonTip::Show(LocalizedUtil::t("GAMECLIENT_KVPASSLOGIN_REQUESTCALLBACK_1"));
    return nullptr;
  }
  const JObjectPtr answer = AnswerObject(www);
  // A missing code reads as -1 and counts as a refusal. That covers a body that is not a JSON
  // object, since it is read as an empty one.
  if (answer["code"]->OptInt(-1) != 0) {
    const std::string msg = answer["msg"]->OptString();
    CommonTip::Show(msg.empty() ? LocalizedUtil::t("GAMECLIENT_KVPASSLOGIN_REQUESTCALLBACK") : msg);
    return nullptr;
  }
  const JObjectPtr data = answer["data"]->OptObject();
  // The stored name and password change only when the answer carries them; OpenID, Token and
  // isBindCard are overwritten by each successful answer.
  if (const auto name = data["username"]->GetString()) SetUsername(*name);
  if (const auto password = data["password"]->GetString()) SetPassword(*password);
  OpenID = data["open_id"]->OptString();
  Token = data["token"]->OptString();
  isBindCard = data["id_card1"]->OptBool(false);
  // The login module keeps its own copy of the id, so both have to change together.
  if (Client* client = Client::Ins(); client && client->Login) client->Login->OpenID = OpenID;
  return LoginData();
}

// The callback must be set: without a stored name or password it is called directly, before this
// method returns. Otherwise the stored pair takes the same path as a typed one.
void KVPassLogin::AutoLogin(LoginCallback cb) {
  const std::string name = Username();
  const std::string password = Password();
  if (name.empty() || password.empty()) {
    cb(nullptr);
    return;
  }
  Login(name, password, std::move(cb));
}

// Built from the current statics and the stored user name, so it is only useful after a login has
// filled OpenID and Token.
std::string KVPassLogin::UserCenterAddress() {
  const JObjectPtr data = JObject::New();
  data->Add("appid", AppID);
  data->Add("device", DeviceID());
  data->Add("openid", OpenID);
  data->Add("token", Token);
  data->Add("username", Username());
  data->Add("redirect", false);
  const ClientConfig* config = Config();
  return (config ? config->AccountPassMobileURL : std::string()) +
         "/user/my.html?data=" + data->ToString();
}

void KVPassLogin::OpenUserCenter() {
  const std::string address = UserCenterAddress();
  const ClientConfig* config = Config();
  if (config && config->TVMode) {
    QRCodeDialog::Show(address);
  } else {
    rt::Application::OpenURL(address);
  }
}

// First of two requests. The name and number are captured by value because OnCheckAnswer sends
// them again to the account pass. The wait tip covers only this first request.
void KVPassLogin::BindCard(const std::string& cardName, const std::string& cardID,
                           std::function<void(bool)> cb) {
  WaitTip::Show();
  HttpForm form = AntiAddictionForm();
  form.AddField("idName", cardName);
  form.AddField("idNum", cardID);
  HttpManager::Ins().Post(
      AntiAddictionURL("/auth/Check"), form,
      [cardName, cardID, cb = std::move(cb)](const std::optional<std::string>& error,
                                             const HttpTransfer& www) {
        OnCheckAnswer(error, www, cardName, cardID, cb);
      },
      {}, HttpManager::DEFAUT_TIMEOUT);
}

void KVPassLogin::OnCheckAnswer(const std::optional<std::string>& error, const HttpTransfer& www,
                                const std::string& cardName, const std::string& cardID,
                                std::function<void(bool)> cb) {
  WaitTip::Hide();
  // Cleared before anything is read, so a transport error or a refusal leaves the account unbound.
  // Neither of them calls `cb`; the tip is the only sign of the failure.
  isBindCard = false;
  if (error) {
    LogError("real-name check", *error);
    CommonTip::Show(*error);
    return;
  }
  const JObjectPtr answer = AnswerObject(www);
  // Both values must agree: code 0 with status 1 passes. Code 0 with no status reads as 2 and is
  // refused, and with a non-zero code the status is not looked at.
  if (answer["code"]->OptInt(-1) == 0) isBindCard = answer->Get("data.status")->OptInt(2) == 1;
  if (!isBindCard) {
    ShowRefusal(answer);
    return;
  }
  HttpForm form;
  form.AddField("cardname", cardName);
  form.AddField("cardid", cardID);
  // The binding names the account by the login's token, where the check before it used the uid.
  form.AddField("token", Token);
  HttpManager::Ins().Post(
      ApiURL("/ucenter/user/bind_card"), form,
      [cb = std::move(cb)](const std::optional<std::string>& bindError,
                           const HttpTransfer& bindAnswer) {
        OnBindAnswer(bindError, bindAnswer, cb);
      },
      {}, HttpManager::DEFAUT_TIMEOUT);
}

void KVPassLogin::OnBindAnswer(const std::optional<std::string>& error, const HttpTransfer& www,
                               const std::function<void(bool)>& cb) {
  if (error) {
    LogError("bind card", *error);
    CommonTip::Show(*error);
    return;
  }
  // A body without "code" (or not an object at all) is the service's plain success.
  const JObjectPtr answer = AnswerObject(www);
  // Here an absent code passes, unlike in RequestCallback. An answer of {"code":3} is refused,
  // while {} goes on to `cb(true)`.
  const JTokenPtr code = answer["code"];
  if (code->IsValid() && code->OptInt(-1) != 0) {
    ShowRefusal(answer);
    return;
  }
  if (cb) cb(true);
}

void KVPassLogin::ShowRefusal(const JObjectPtr& answer) {
  const std::string msg = answer["msg"]->OptString();
  CommonTip::Show(msg.empty() ? "实名认证失败" : msg);
}

void KVPassLogin::QueryAuthInfo(std::function<void()> cb, KVPassUI* ui) {
  // There is one slot, so a later query replaces a callback still waiting. It is static because
  // the callback may run only after a later play-time answer, not from this query's own.
  QueryAuthInfoCb = std::move(cb);
  // The panel may be closed before the answer comes; the reference then tests false and the page
  // switch is skipped.
  const rt::Ref<KVPassUI> panel(ui);
  HttpManager::Ins().Post(
      AntiAddictionURL("/auth/Query"), AntiAddictionForm(),
      [panel](const std::optional<std::string>& error, const HttpTransfer& www) {
        if (error) {
          LogError("status query", *error);
          CommonTip::Show(*error);
          return;
        }
        // Without a status nothing says the account is verified: it is asked to bind.
        const JObjectPtr data = AnswerObject(www)["data"]->OptObject();
        const int status = data["status"]->OptInt(2);
        // A status of 2, or none, asks for a binding; 0 is still pending and ends in the notice
        // that quits; 1 goes on to the age test, where a missing isAdult reads as adult. Only the
        // adult case runs the callback here.
        if (status > 1) {
          if (panel) panel->ShowUI(KVPassUIType::BindCard);
        } else if (status == 0) {
          AccountLink::ShowNotice(kNoticeTitle, kPendingNotice, &QuitApp);
        } else if (!data["isAdult"]->OptBool(true)) {
          // The first check goes out at once; the timer alone would wait a full interval before
          // asking.
          PlayTime();
          PlayTimeRegistration& repeating = PlayTimeTimer();
          TimerModule* timers = Timers();
          // A non-zero handle in the current timer module means the check already repeats, so a
          // second query adds no second timer. After a client restart the module differs and the
          // check is registered anew.
          if (timers && (repeating.timers != timers || repeating.handle == 0)) {
            repeating = {timers, timers->AddUpdateTimer(kPlayTimeInterval, &KVPassLogin::PlayTime)};
          }
        } else {
          LetIn();
        }
      },
      {}, 0);
}

void KVPassLogin::LetIn() {
  // The slot is emptied before the call, so the callback runs once, and a new query started from
  // inside it can park its own callback without losing it.
  if (auto cb = std::exchange(QueryAuthInfoCb, nullptr)) cb();
}

void KVPassLogin::StopPlayTime() {
  // The registration is cleared even when nothing is removed. A module that is no longer the
  // current one is only compared, not called, since it may have gone with its client.
  const PlayTimeRegistration repeating = std::exchange(PlayTimeTimer(), {});
  if (repeating.timers && repeating.timers == Timers()) {
    repeating.timers->RemoveUpdateTimer(kPlayTimeInterval, repeating.handle);
  }
}

void KVPassLogin::PlayTime() {
  HttpManager::Ins().Get(
      AntiAddictionURL("/auth/Playtime"),
      [](const std::optional<std::string>&, const HttpTransfer& www) {
        // An exception from the handling below is logged here and does not travel on into the HTTP
        // runner.
        try {
          OnPlayTimeAnswer(www);
        } catch (const std::exception& e) {
          rt::Log::Error(std::string("[KVPass] play-time answer: ") + e.what());
        }
      },
      {}, 0);
}

void KVPassLogin::OnPlayTimeAnswer(const HttpTransfer& www) {
  const JObjectPtr answer = AnswerObject(www);
  // A non-zero code ends the repeating check and runs the parked callback. Code 0 with status 0
  // returns and lets the timer ask again. Code 0 with another status sends the player back to the
  // start and shows the notice.
  if (answer["code"]->OptInt(0) != 0) {
    StopPlayTime();
    LetIn();
    return;
  }
  if (answer->Get("data.status")->OptInt(0) == 0) return;
  // Stopped before the notice goes up, so that later ticks do not raise it again.
  StopPlayTime();
  if (const auto& back = NetworkModule::hooks().backToStart) back();
  AccountLink::ShowNotice(kNoticeTitle, kPlayTimeNotice, &QuitApp);
}

}  // namespace xq
