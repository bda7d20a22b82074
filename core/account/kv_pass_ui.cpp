/*
 * Runs the account panel: it checks what the player typed, hands it to KVPassLogin and switches
 * pages by the answers. Show passes the opener's callbacks to OnUIShowArgs, which resets the panel
 * and fills its fields. The login and register buttons send their requests with Answer(), which
 * leads to ReqCallback; from there the panel closes, queries the player's status or asks for a
 * real name. The opener's callback waits in onLogin_ and is emptied before it is called, so
 * DoClose and OnUIClose report once between them.
 */
#include "core/account/kv_pass_ui.h"

#include <chrono>
#include <utility>

#include "core/account/kv_pass_login.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/util/qr_generator.h"
#include "runtime/core/application.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"

namespace xq {
namespace {

const ClientConfig* Config() {
  const Client* client = Client::Ins();
  return client ? client->Config.get() : nullptr;
}

// Builds of the "base" and "google" kinds show neither the find-password button nor the
// registration's agreement tip.
bool PlainBuild() {
  const ClientConfig* config = Config();
  // The kind is matched as a substring, so a TypeName of "base_test" counts too. Without a config
  // the name is empty and the build does not count as plain.
  const std::string type = config ? config->TypeName : std::string();
  return type.find("base") != std::string::npos || type.find("google") != std::string::npos;
}

bool TvMode() {
  const ClientConfig* config = Config();
  return config && config->TVMode;
}

// A pattern that fails to compile is logged and comes back empty; Matches then refuses every text
// instead of letting it through.
std::optional<CodePointPattern> Pattern(const char* pattern) {
  std::string error;
  auto compiled = CodePointPattern::Compile(pattern, &error);
  if (!compiled) rt::Log::Error("[KVPass] pattern does not compile: " + error);
  return compiled;
}

bool Matches(const std::optional<CodePointPattern>& pattern, const std::string& text) {
  return pattern && pattern->MatchesWhole(text);
}

// Compiled once, on first use, and shared by all panels; the real-name patterns are compiled for
// each panel in Awake.
const std::optional<CodePointPattern>& RegisterNamePattern() {
  static const std::optional<CodePointPattern> pattern = Pattern(KVPassUI::kRegisterName);
  return pattern;
}

const std::optional<CodePointPattern>& RegisterPasswordPattern() {
  static const std::optional<CodePointPattern> pattern = Pattern(KVPassUI::kRegisterPassword);
  return pattern;
}

int CurrentYear() {
  using namespace std::chrono;
  // Whole days are counted in UTC, so the year turns at midnight UTC and not at local midnight:
  // 1704067199 still gives 2023, and one second later gives 2024.
  const sys_days day = floor<days>(sys_seconds(seconds(rt::Clock::UnixSeconds())));
  return static_cast<int>(year_month_day(day).year());
}

void OpenWebView(const std::string& url) {
  if (Client* client = Client::Ins(); client && client->Native) client->Native->OpenNativeView(url);
}

}  // namespace

void KVPassUI::Show(const std::string& kavoAppID, OnLoginCallback onLogin, KVPassUIType type,
                    OnShown onCallBack) {
  // Set before the panel opens, because the requests its buttons send read AppID.
  KVPassLogin::SetAppID(kavoAppID);
  ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("KVPassUI");
  if (!menu) {
    // Without a menu no panel will ever report, so the opener gets its empty answer here.
    if (onLogin) onLogin(nullptr);
    return;
  }
  menu->Overlay({kTemplate},
                rt::MakeArgs(std::move(onLogin), static_cast<int>(type), std::move(onCallBack)));
}

void KVPassUI::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("loginPage", loginPage);
  f("registerPage", registerPage);
  f("findPasswordPage", findPasswordPage);
  f("bindCardPage", bindCardPage);
  f("aboutPage", aboutPage);
  f("loginName", loginName);
  f("loginPassword", loginPassword);
  f("loginAgree", loginAgree);
  f("registerName", registerName);
  f("registerPassword", registerPassword);
  f("registerConfirm", registerConfirm);
  f("registerAgree", registerAgree);
  f("registerAgreeTip", registerAgreeTip);
  f("findPasswordImage", findPasswordImage);
  f("cardName", cardName);
  f("cardID", cardID);
  f("feedBackBtn", feedBackBtn);
  f("findPasswordBtn", findPasswordBtn);
  f("tipText", tipText);
  f("versionText", versionText);
  f("noticeText", noticeText);
  f("zhOnly", zhOnly);
  f("otherOnly", otherOnly);
}

void KVPassUI::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("ShowLogin", &KVPassUI::ShowLogin);
  m.Add("ShowRegister", &KVPassUI::ShowRegister);
  m.Add("ShowFindPassword", &KVPassUI::ShowFindPassword);
  m.Add("DoQuickLogin", &KVPassUI::DoQuickLogin);
  m.Add("DoLogin", &KVPassUI::DoLogin);
  m.Add("DoRegister", &KVPassUI::DoRegister);
  m.Add("DoFindPassword", &KVPassUI::DoFindPassword);
  m.Add("DoBindCard", &KVPassUI::DoBindCard);
  m.Add("DoFeedBack", &KVPassUI::DoFeedBack);
  m.Add("DoTerms", &KVPassUI::DoTerms);
  m.Add("DoPrivacy", &KVPassUI::DoPrivacy);
  m.Add("DoClose", &KVPassUI::DoClose);
}

void KVPassUI::Awake() {
  regName = Pattern(kCardName);
  regCard = Pattern(kCardID);
}

void KVPassUI::OnUIShowArgs(OnLoginCallback onLogin, int type, OnShown onCallBack) {
  onLogin_ = std::move(onLogin);
  // Login data left from an earlier showing must not be reported to the new opener.
  loginData = nullptr;
  uiType = static_cast<KVPassUIType>(type);
  // Runs before the panel is filled. A page it picks with ShowUI holds, because the last line
  // shows whatever uiType is by then, and HideFeedBackBtn holds because nothing below touches that
  // button.
  if (onCallBack) onCallBack(this);
  for (const auto& page : {loginPage, registerPage, findPasswordPage, aboutPage}) {
    if (page) page->SetActive(false);
  }
  const ClientConfig* config = Config();
  if (findPasswordBtn) findPasswordBtn->SetActive(config && config->SupportQRCode && !PlainBuild());
  if (tipText) {
    tipText->gameObject()->SetActive(TvMode());
    tipText->set_text(KVPassLogin::LoginTip);
  }
  const bool zh = Localization::Language() == LanguageEnum::zh;
  for (const auto& item : zhOnly) {
    if (item) item->SetActive(zh);
  }
  for (const auto& item : otherOnly) {
    if (item) item->SetActive(!zh);
  }
  // Filled in without notifying, so the stored account does not pass for typing.
  if (loginName) loginName->SetTextWithoutNotify(KVPassLogin::Username());
  if (loginPassword) loginPassword->SetTextWithoutNotify(KVPassLogin::Password());
  if (versionText) {
    std::string version = "v";
    if (config && config->Version) version += *config->Version;
    versionText->set_text(std::move(version));
  }
  if (noticeText) noticeText->set_text(LocalizedUtil::t("UI_KVPASSUI_PUBLISHER", CurrentYear()));
  ShowUI(uiType);
}

void KVPassUI::OnUIClose() {
  // Covers a panel closed without DoClose: the opener hears null. After DoClose the callback is
  // already empty and nothing is reported twice.
  if (auto report = std::exchange(onLogin_, nullptr)) report(nullptr);
  UIBehaviour::OnUIClose();
}

void KVPassUI::ShowUI(KVPassUIType type) {
  uiType = type;
  // Each page switch sets both toggles back to the stored agreement, so a caller that wants
  // another value sets it after this call.
  const bool agree = KVPassLogin::UserAgree();
  if (loginAgree) loginAgree->SetIsOnWithoutNotify(agree);
  if (registerAgree) registerAgree->SetIsOnWithoutNotify(agree);
  const std::pair<const rt::Ref<rt::GameObject>*, KVPassUIType> pages[] = {
      {&loginPage, KVPassUIType::Login},
      {&registerPage, KVPassUIType::Register},
      {&findPasswordPage, KVPassUIType::FindPassword},
      {&bindCardPage, KVPassUIType::BindCard},
      {&aboutPage, KVPassUIType::About}};
  for (const auto& [page, pageType] : pages) {
    // UserAgreement has no page in the table, so showing it turns all five off.
    if (*page) (*page)->SetActive(pageType == type);
  }
}

void KVPassUI::ShowRegister() {
  ShowUI(KVPassUIType::Register);
  const bool tipShown = !PlainBuild();
  if (registerAgreeTip) registerAgreeTip->SetActive(tipShown);
  // Has to follow ShowUI, which has just set the toggle from the stored agreement. With the tip
  // shown the player must tick it; a plain build starts ticked, so DoRegister's first test passes.
  if (registerAgree) registerAgree->SetIsOnWithoutNotify(!tipShown);
}

void KVPassUI::ShowFindPassword() {
  ShowUI(KVPassUIType::FindPassword);
  if (findPasswordImage) {
    findPasswordImage->texture = QRGenerator::EncodeString(KVPassLogin::FindPassword());
  }
}

bool KVPassUI::Refuse(bool failed, const char* key) {
  if (failed) CommonTip::Show(LocalizedUtil::t(key));
  return failed;
}

std::function<void(JObjectPtr)> KVPassUI::Answer() {
  // Holds a reference in place of `this`, as the panel may be gone when the answer comes. The wait
  // tip is then still hidden and the agreement stored, but the login data is dropped.
  return [self = rt::Ref<KVPassUI>(this)](JObjectPtr data) {
    if (self) {
      self->ReqCallback(std::move(data));
    } else {
      WaitTip::Hide();
      KVPassLogin::SetUserAgree(true);
    }
  };
}

void KVPassUI::DoQuickLogin() {
  WaitTip::Show(false);
  KVPassLogin::QuickLogin(Answer());
}

void KVPassUI::DoLogin() {
  // A toggle missing from the template counts as not agreed.
  if (Refuse(!loginAgree || !loginAgree->isOn(), "UI_KVPASSUI_DOCHECK")) return;
  const std::string name = loginName ? loginName->text() : std::string();
  const std::string password = loginPassword ? loginPassword->text() : std::string();
  if (Refuse(name.empty(), "UI_KVPASSUI_DOLOGIN") ||
      Refuse(password.empty(), "UI_KVPASSUI_DOLOGIN_1")) {
    ShowLogin();
    return;
  }
  // Shown only once the checks have passed; both branches of Answer hide it again, on a failed
  // request as well.
  WaitTip::Show(false);
  KVPassLogin::Login(name, password, Answer());
}

void KVPassUI::DoRegister() {
  const std::string name = registerName ? registerName->text() : std::string();
  const std::string password = registerPassword ? registerPassword->text() : std::string();
  const std::string confirm = registerConfirm ? registerConfirm->text() : std::string();
  // The first failing test shows its tip and ends the chain, so the player sees one tip at a time.
  // Empty fields come before the patterns: an empty name gets its own text, while "abc12", one
  // character short of six, gets the pattern's.
  if (Refuse(!registerAgree || !registerAgree->isOn(), "UI_KVPASSUI_DOCHECK") ||
      Refuse(name.empty(), "UI_KVPASSUI_DOLOGIN") ||
      Refuse(password.empty(), "UI_KVPASSUI_DOLOGIN_1") ||
      Refuse(confirm.empty(), "UI_KVPASSUI_DOREGISTER") ||
      Refuse(!Matches(RegisterNamePattern(), name), "UI_KVPASSUI_DOREGISTER_1") ||
      Refuse(!Matches(RegisterPasswordPattern(), password), "UI_KVPASSUI_DOREGISTER_2") ||
      Refuse(password != confirm, "UI_KVPASSUI_DOREGISTER_3")) {
    return;
  }
  WaitTip::Show(false);
  KVPassLogin::Register(name, password, Answer());
}

void KVPassUI::DoFindPassword() {
  if (TvMode()) {
    ShowFindPassword();
  } else {
    rt::Application::OpenURL(KVPassLogin::FindPassword());
  }
}

void KVPassUI::DoBindCard() {
  const std::string name = cardName ? cardName->text() : std::string();
  const std::string number = cardID ? cardID->text() : std::string();
  // Takes finished text, where Refuse takes a localization key.
  const auto refuse = [](bool failed, const char* text) {
    if (failed) CommonTip::Show(text);
    return failed;
  };
  if (refuse(name.empty(), "请输入姓名") || refuse(!Matches(regName, name), "您输入的姓名不正确") ||
      refuse(number.empty(), "请输入身份证号") ||
      refuse(!Matches(regCard, number), "您输入的身份证号不正确")) {
    return;
  }
  // The answer may outlive the panel, so success is announced first and only the next step needs
  // the panel.
  KVPassLogin::BindCard(name, number, [self = rt::Ref<KVPassUI>(this)](bool bound) {
    if (!bound) return;
    CommonTip::Show("实名注册成功");
    if (!self) return;
    // Binding alone does not close the panel: the status is asked again, and a pending, minor or
    // still unbound player is handled there. The panel closes when that query lets the player in.
    KVPassLogin::QueryAuthInfo(
        [self] {
          if (self) self->DoClose();
        },
        self.get());
  });
}

void KVPassUI::DoFeedBack() {
  const ClientConfig* config = Config();
  if (config && config->FeedbackURL) OpenWebView(*config->FeedbackURL);
}

void KVPassUI::DoTerms() {
  OpenWebView(KVPassLogin::UserAgreement());
}

void KVPassUI::DoPrivacy() {
  OpenWebView(KVPassLogin::Privacy());
}

void KVPassUI::HideFeedBackBtn() {
  if (feedBackBtn) feedBackBtn->SetActive(false);
}

void KVPassUI::DoClose() {
  // The report comes before Back, so that OnUIClose finds the callback empty and cannot send null
  // in place of the data. Both members are emptied first, which also holds if the callback closes
  // the panel itself.
  if (auto report = std::exchange(onLogin_, nullptr)) report(std::exchange(loginData, nullptr));
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

void KVPassUI::ReqCallback(JObjectPtr data) {
  WaitTip::Hide();
  KVPassLogin::SetUserAgree(true);
  // A failed login leaves the panel open for another try; KVPassLogin has already shown the
  // reason.
  if (!data) return;
  // Kept until DoClose, because a status query or a binding may still come between the login and
  // the report.
  loginData = std::move(data);
  const ClientConfig* config = Config();
  // Without the real-name setting a login is enough and the panel closes at once.
  if (!config || !config->KVBindCard) {
    DoClose();
    return;
  }
  // The flag comes from the login answer just handled. A bound account only has its status
  // queried; an unbound one goes straight to the binding page, and DoBindCard makes the query
  // later.
  if (KVPassLogin::isBindCard) {
    KVPassLogin::QueryAuthInfo(
        [self = rt::Ref<KVPassUI>(this)] {
          if (self) self->DoClose();
        },
        this);
    return;
  }
  ShowUI(KVPassUIType::BindCard);
}

}  // namespace xq
