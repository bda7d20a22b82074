/*
 * Keeps the player logged in over one web socket link. When the link opens, OnConnected gets login
 * data if needed and Login sends a form; the reply passes through HandleLoginReply, the local item
 * merge and FinishLogin to QueryAndAnnounce, which tells the listeners and waiters. isInLogin
 * marks a login step or request under way, IsLogin an accepted reply with a token. Token outlives
 * a closed link, so the next opening can resume the session.
 */
#include "core/connection/network_module.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/client/base_proxy.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/disconnect_dialog.h"
#include "core/native/native_module.h"
#include "core/rpc/beast_web_socket.h"
#include "core/rpc/ws_client.h"
#include "core/rpc/ws_client_component.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "framework/util/time_util.h"
#include "runtime/core/log.h"
#include "runtime/core/object.h"

namespace xq {
namespace {

NetworkModule::Hooks& InstalledHooks() {
  static NetworkModule::Hooks hooks;
  return hooks;
}

IWebSocketFactory& SocketFactory() {
  static BeastWebSocketFactory factory;
  return factory;
}

// What a login reply that carries a token must hold before anything is taken from it.
const char* MissingLoginKey(const JObjectPtr& result) {
  // The optional is tested, not the number, so an id or score of 0 counts as present.
  if (!result["id"]->GetInt()) return "id";
  if (!result["name"]->IsString()) return "name";
  if (!result["nScore"]->GetInt()) return "nScore";
  if (!result["rScore"]->GetInt()) return "rScore";
  return nullptr;
}

}  // namespace

const ClientEvent NetworkModule::EvtConnect;
const ClientEvent NetworkModule::EvtDisconnect;
const ClientEvent NetworkModule::EvtLoginFail;

void NetworkModule::InstallHooks(Hooks hooks) {
  InstalledHooks() = std::move(hooks);
}

const NetworkModule::Hooks& NetworkModule::hooks() {
  return InstalledHooks();
}

NetworkModule::NetworkModule() {
  BaseProxy::InstallSender(
      [this](const std::string& action, JObjectPtr param, bool block, OnRPCResp onDone) {
        Req(action, std::move(param), block, std::move(onDone));
      });
}

NetworkModule::~NetworkModule() {
  // The installed sender captures this module, so it has to go before the module does.
  BaseProxy::InstallSender(nullptr);
}

std::string_view NetworkModule::ModuleName() const {
  return "NetworkModule";
}

void NetworkModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  Client* client = Client::Ins();
  component_ = client->gameObject()->AddComponent<WsClientComponent>(SocketFactory());
  Ws = &component_->link();
  Ws->URL = client->Config->ServerURL;
  Ws->AutoReconnect = true;
  Ws->AutoPing = true;
  Ws->WriteLog = client->Config->Log;
  // The handlers are in place before Ready connects, so the first opening is not missed.
  Ws->OnConnected = [this] { OnConnected(); };
  Ws->OnClosed = [this] { OnClosed(); };
  Ws->OnServerKill = [this](const std::string& reason) { OnServerKill(reason); };
  done();
}

void NetworkModule::Ready() {
  Ws->Connect();
}

void NetworkModule::Destroy() {
  if (!component_) return;
  // The handlers come off before Close, so shutting down does not run OnClosed and announce a
  // disconnect.
  Ws->OnConnected = nullptr;
  Ws->OnClosed = nullptr;
  Ws->OnServerKill = nullptr;
  Ws->Close();
  rt::Destroy(component_);
  component_ = nullptr;
  Ws = nullptr;
}

void NetworkModule::Req(const std::string& action, JObjectPtr param, bool block, OnRPCResp onDone,
                        bool allowRetry, bool autoCloseWaitTip) {
  if (block) WaitTip::Show(autoCloseWaitTip);
  // IsLogin turns true before the feature queries start, so their requests get past this test.
  if (!IsLogin) {
    const bool open = Ws && Ws->IsConnected();
    auto req = std::make_shared<RPCReq>(-1, action, std::move(param));
    const RPCResp resp(req, LocalizedUtil::t(open ? "MOD_NETWORK_START_3" : "MOD_NETWORK_START_4"),
                       nullptr, nullptr);
    if (block) WaitTip::Hide();
    if (onDone) onDone(resp);
    return;
  }
  Ws->Req(
      action, std::move(param),
      [block, onDone = std::move(onDone)](const RPCResp& resp) {
        if (block) WaitTip::Hide();
        if (!resp.Success()) {
          if (!resp.IsNetErr) {
            CommonTip::Show(*resp.Error);
          } else if (*resp.Error == WsClient::ERR_TIMEOUT) {
            CommonTip::Show(LocalizedUtil::t("request_timeout"));
          } else {
            CommonTip::Show(LocalizedUtil::t("MOD_NETWORK_START_4"));
          }
        }
        if (onDone) onDone(resp);
      },
      allowRetry);
}

void NetworkModule::OnConnected() {
  // The link may open while LoginGame waits for its login step; that step's callback sends the
  // login itself, and a second one here would double it.
  if (isInLogin || IsLogin) return;
  const Hooks& h = hooks();
  const bool holdsData = h.getLoginData && h.getLoginData();
  if (!Token && !holdsData && Client::Ins()->Config->CanAutoLogin && h.login) {
    isInLogin = true;
    h.login(false, [this](JObjectPtr data) {
      // Unlike in LoginGame, getting no data is no failure here: Login still runs and, with
      // neither token nor data held, sends "User.Online".
      isInLogin = false;
      if (hooks().setLoginData) hooks().setLoginData(std::move(data));
      Login();
    });
    return;
  }
  Login();
}

JObjectPtr NetworkModule::LoginParams(std::string_view form) const {
  const Hooks& h = hooks();
  NativeModule* native = Client::Ins()->Native;
  const bool online = form == "User.Online";
  const JObjectPtr p = JObject::New();
  p->Add("pkgType", native ? native->GetPkgType() : std::string());
  if (form == "User.Reconnect") {
    p->Add("id", h.playerId ? h.playerId() : -1);
    // Token may be read unchecked: Login picks this form only when one is held. The same goes for
    // getLoginData and "User.Login" below.
    p->Add("token", *Token);
  } else {
    p->Add("udid", native ? native->GetDeviceID() : std::string());
  }
  if (form == "User.Login") p->Add("data", h.getLoginData());
  if (!online) p->Add("lang", std::string(LanguageName(Localization::Language())));
  p->Add("tv", Client::Ins()->Config->TVMode);
  p->Add("timezone", TimeUtil::LocalZone());
  p->Add("isNew", true);
  if (!online) p->Add("version", ProtocolVersion);
  return p;
}

void NetworkModule::Login() {
  const Hooks& h = hooks();
  // A token wins over login data: with both held, "User.Reconnect" goes out and the data is not
  // sent.
  const char* form = Token                                  ? "User.Reconnect"
                     : (h.getLoginData && h.getLoginData()) ? "User.Login"
                                                            : "User.Online";
  // Stays set until HandleLoginReply clears it, which keeps OnConnected and LoginGame from
  // starting another login meanwhile.
  isInLogin = true;
  Ws->ReqNow(form, LoginParams(form), [this](const RPCResp& resp) { OnLoginAsync(resp); });
}

void NetworkModule::LoginGame(bool autoVisitor) {
  if (isInLogin || IsLogin) return;
  // Opening the link is enough here, since OnConnected then logs in with the token.
  if (Token && !Ws->IsConnected()) {
    Ws->Connect();
    return;
  }
  const Hooks& h = hooks();
  if (!h.login) return;
  isInLogin = true;
  h.login(autoVisitor, [this](JObjectPtr data) {
    // Cleared first, because OnConnected ignores an opening while it is set and the Connect below
    // relies on that opening to log in.
    isInLogin = false;
    try {
      if (!data) {
        CommonTip::Show(LocalizedUtil::t("MOD_NETWORK_LOGIN_4"));
        EvtLoginFail.Trigger();
        return;
      }
      if (IsLogin) return;
      // Stored before the link opens, so OnConnected finds data held, skips its automatic login
      // step and goes straight to Login.
      if (hooks().setLoginData) hooks().setLoginData(std::move(data));
      if (Ws->IsConnected()) {
        Login();
      } else {
        Ws->Connect();
      }
    } catch (...) {
      FailSource(std::current_exception());
    }
  });
}

rt::Task<bool> NetworkModule::ConnectAsync() {
  co_await rt::Delay(1, rt::TimeMode::Unscaled);
  if (IsLogin) co_return true;
  // There is one Source, so an earlier waiter is failed before it is replaced; otherwise it would
  // wait for a result that can no longer reach it.
  if (Source)
    Source->SetException(std::make_exception_ptr(std::runtime_error("登录已被新的登录取代")));
  Source.emplace();
  // Taken before LoginGame, so this call keeps its own task even if Source is replaced while it
  // waits.
  rt::Task<bool> login = Source->task();
  LoginGame(true);
  co_return co_await login;
}

void NetworkModule::OnLogout() {
  // Forgotten before the link closes, so a later opening cannot resume the old session.
  Token.reset();
  if (Ws) Ws->Close();
  if (hooks().backToStart) hooks().backToStart();
}

void NetworkModule::OnLoginAsync(const RPCResp& resp) {
  try {
    HandleLoginReply(resp);
  } catch (...) {
    FailSource(std::current_exception());
  }
}

void NetworkModule::HandleLoginReply(const RPCResp& resp) {
  isInLogin = false;
  const Hooks& h = hooks();
  if (!resp.Success()) {
    // A refusal by the server drops token and login data, and a time-out reopens the link. Other
    // network errors leave both in place for the login at the next opening.
    if (!resp.IsNetErr) {
      Refuse(*resp.Error);
    } else if (*resp.Error == WsClient::ERR_TIMEOUT) {
      // The link is still open, so nothing would log in again: drop it as a lost heartbeat
      // does, and the next open logs in.
      rt::Log::Error("登录请求超时，重新连接");
      Ws->Close();
      Ws->Connect();
    }
    return;
  }
  const JObjectPtr result = resp.Ret->OptObject();
  const bool hasToken = result["token"]->IsString();
  if (hasToken) {
    // Tested before any state is taken over, so an incomplete reply is refused as a whole.
    if (const char* missing = MissingLoginKey(result)) {
      rt::Log::Error(std::string("登录回复缺少 ") + missing);
      Refuse(std::string("缺少 ") + missing);
      return;
    }
  }
  // Login data is good for one accepted login; later openings use the token.
  if (h.setLoginData) h.setLoginData(nullptr);
  // Read before ReConnect is set: the first accepted reply gives true, each later one false.
  FirstLogin2 = !ReConnect;
  ReConnect = true;
  // Without a token the reply is accepted but Req goes on refusing requests; the module queries
  // and EvtConnect still follow.
  if (!hasToken) {
    IsLogin = false;
    FinishLogin(result);
    return;
  }
  IsLogin = true;
  Token = result["token"]->AsString();
  if (h.applyLogin) h.applyLogin(result);
  if (!h.mergeLocalItems) {
    AfterLocalItems(result, false);
    return;
  }
  h.mergeLocalItems([this, result](bool merged) {
    // The merge may answer after HandleLoginReply has returned, beyond the reach of OnLoginAsync's
    // handler, so this callback catches for itself.
    try {
      AfterLocalItems(result, merged);
    } catch (...) {
      FailSource(std::current_exception());
    }
  });
}

void NetworkModule::Refuse(const std::string& why) {
  IsLogin = false;
  Token.reset();
  // With token and data both gone, the next opening does not repeat the refused login.
  if (hooks().setLoginData) hooks().setLoginData(nullptr);
  const std::string text = LocalizedUtil::t("MOD_NETWORK_LOGIN_4") + ": " + why;
  CommonDialog::Alert(text, nullptr);
  FailSource(std::make_exception_ptr(std::runtime_error(text)));
}

void NetworkModule::AfterLocalItems(const JObjectPtr& result, bool merged) {
  const Hooks& h = hooks();
  if (merged) {
    // Tests presence, so a rewardCoin of 0 is acknowledged as well. Without a successful merge the
    // request is not sent.
    if (const std::optional<int32_t> coin = result["rewardCoin"]->GetInt()) {
      rt::Log::Info("额外补偿金币 " + std::to_string(*coin));
      Req("User.ClearRewardCoin", nullptr, true, nullptr);
    }
    if (h.refreshProfile) h.refreshProfile();
  }
  if (h.setProfile) h.setProfile(result);
  if (h.mergeOldAccount) h.mergeOldAccount();
  FinishLogin(result);
}

void NetworkModule::FinishLogin(const JObjectPtr& result) {
  if (hooks().leaveWatchBoard) hooks().leaveWatchBoard();
  ForbidSpeak = result["forbidSpeak"]->OptLong(0);
  rt::Spawn(QueryAndAnnounce(result), Client::Ins());
}

// `result` is taken by value: the coroutine outlives FinishLogin, and a reference could dangle
// after the await.
rt::Task<> NetworkModule::QueryAndAnnounce(JObjectPtr result) {
  Client* client = Client::Ins();
  co_await client->QueryModules();
  client->RegisteModulesRed();
  DisconnectDialog::HideByConnected();
  rt::Log::Info("已登录到服务器");
  // Announced only after the queries, so listeners and the stored action run once those have
  // finished.
  EvtConnect.Trigger();
  if (Source) Source->SetResult(true);
  // Emptied before the call, so the action runs once and may store a new one for the next login.
  if (onConnect) std::exchange(onConnect, nullptr)();
  DoReconnectResume(result);
}

void NetworkModule::FailSource(std::exception_ptr error) {
  try {
    // An exception_ptr gives up its message only when rethrown. The failure is logged even when
    // nobody waits on Source.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    rt::Log::Error(std::string("登录处理失败: ") + e.what());
  } catch (...) {
    rt::Log::Error("登录处理失败");
  }
  if (Source) Source->SetException(std::move(error));
}

void NetworkModule::OnClosed() {
  // Cleared before the event, so a listener that reads IsLogin already sees false.
  IsLogin = false;
  EvtDisconnect.Trigger();
}

void NetworkModule::OnServerKill(const std::string& reason) {
  // With the token dropped, confirming logs in by "User.Login" or "User.Online" instead of
  // resuming the session.
  Token.reset();
  CommonDialog::Confirm(
      reason, [this] { Login(); },
      [] {
        if (hooks().backToStart) hooks().backToStart();
      },
      true);
}

}  // namespace xq
