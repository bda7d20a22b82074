/*
 * Runs the first screen, from its place at the root of the stack to the handover to the main menu.
 * OnUIShow prepares the widgets, registers two listeners and then starts a login unless the player
 * logged out. Login goes through the connect dialog, whose action leads to ToMainBoard or straight
 * to the main menu. Closing and destroying both end in StopListening, because the listeners
 * capture this board.
 */
#include "core/menu/start_board.h"

#include "core/account/login_module.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/connect_dialog.h"
#include "core/connection/network_module.h"
#include "core/menu/menu_links.h"
#include "core/native/native_module.h"
#include "core/player/player_module.h"
#include "framework/localization/localization.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"

namespace xq {

void StartBoard::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack) return;
  Group = stack->Cover({kTemplate}, false);
  // Recording the group as the root makes this screen the bottom of the stack.
  stack->rootGroup = Group;
}

void StartBoard::ToMainBoard() {
  Client* client = Client::Ins();
  const auto& showMainBoard = MenuLinks::Installed().showMainBoard;
  // The lambda holds its own copy of the link, so it stays valid when the dialog's action runs
  // later.
  auto openMainBoard = [showMainBoard] {
    if (showMainBoard) showMainBoard();
  };
  // A player who is already logged in needs no dialog.
  if (client && client->Network->IsLogin) {
    openMainBoard();
    return;
  }
  ConnectDialog::Show([openMainBoard] {
    // The dialog is taken off the stack before the main menu opens, otherwise this would remove
    // the main menu instead.
    if (ZUI::ModMenu* stack = ZUI::ModMenu::Ins) stack->Back(true);
    openMainBoard();
  });
}

void StartBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  // All four widgets are optional, which is why each use below tests for null.
  f("txtVersion", txtVersion, rt::Optional);
  f("txtInfoCN", txtInfoCN, rt::Optional);
  f("goFeebackBtn", goFeebackBtn, rt::Optional);
  f("ageBtn", ageBtn, rt::Optional);
}

void StartBoard::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnLoginClick", &StartBoard::OnLoginClick);
  m.Add("OnFeedbackClick", &StartBoard::OnFeedbackClick);
  m.Add("OnTermsOfServiceClick", &StartBoard::OnTermsOfServiceClick);
  m.Add("OnPrivacyPolicyClick", &StartBoard::OnPrivacyPolicyClick);
  m.Add("OnOldRemind", &StartBoard::OnOldRemind);
}

void StartBoard::OnUIShow(const rt::Args&) {
  if (rt::Text* notice = txtInfoCN.get()) {
    notice->gameObject()->SetActive(Localization::Language() == LanguageEnum::zh);
  }
  // Feedback stays hidden until a login fails; the listener below brings it back.
  if (rt::GameObject* feedback = goFeebackBtn.get()) feedback->SetActive(false);
  loginFailed_ = NetworkModule::EvtLoginFail.Register([this](auto&, auto&) {
    if (rt::GameObject* feedback = goFeebackBtn.get()) feedback->SetActive(true);
  });
  Client* client = Client::Ins();
  if (!client) return;
  ClientConfig* config = client->Config.get();
  if (rt::Text* version = txtVersion.get()) {
    std::string text = "v";
    // Version "1.2" shows as "v1.2"; with no version the text is just "v".
    text += config->Version.value_or("");
    version->set_text(text);
  }
  // The subscription keeps the age button in step with SupportAge whenever the config changes.
  configChanged_ = config->OnChange.Subscribe([this, config] {
    if (rt::GameObject* age = ageBtn.get()) age->SetActive(config->SupportAge);
  });
  // After a logout nothing starts by itself and the player must press the login button. Otherwise
  // stored login data leads to ToMainBoard, which skips the dialog if the login is already done,
  // and no data opens the dialog directly.
  if (!client->Player->LoginOut) {
    if (client->Login->LoginData) {
      ToMainBoard();
    } else {
      OnLoginClick();
    }
  }
  // After the login step: the connect dialog it opens asks for a banner that is not wanted here.
  HideBanner();
}

void StartBoard::OnUIResume(bool) {
  // A screen that covered this one may have left a banner showing.
  HideBanner();
}

void StartBoard::HideBanner() {
  if (const auto& hide = MenuLinks::Installed().hideBanner) hide();
}

void StartBoard::OnUIClose() {
  StopListening();
}

void StartBoard::OnDestroy() {
  StopListening();
  UIBehaviour::OnDestroy();
}

void StartBoard::StopListening() {
  // This can run twice, on close and again on destroy, so the handle is zeroed once its listener
  // is removed.
  configChanged_.Reset();
  NetworkModule::EvtLoginFail.Remove(loginFailed_);
  loginFailed_ = 0;
}

void StartBoard::OnLoginClick() {
  // When the dialog's action runs, ToMainBoard tests IsLogin again and opens either the main menu
  // or a new connect dialog.
  ConnectDialog::Show(&StartBoard::ToMainBoard);
}

void StartBoard::OnFeedbackClick() {
  if (Client* client = Client::Ins())
    client->Native->OpenNativeView(client->Config->FeedbackPageURL);
}

std::string StartBoard::AccountPassPage(const std::string& path) {
  Client* client = Client::Ins();
  // The path is appended as it is, so it must bring its own leading slash. Without a client the
  // result is the path alone.
  std::string page = client ? client->Config->AccountPassURL : std::string();
  page += path;
  return page;
}

void StartBoard::OnTermsOfServiceClick() {
  if (Client* client = Client::Ins())
    client->Native->OpenNativeView(AccountPassPage(TermsOfServicePath));
}

void StartBoard::OnPrivacyPolicyClick() {
  if (Client* client = Client::Ins())
    client->Native->OpenNativeView(AccountPassPage(PrivacyPolicyPath));
}

void StartBoard::OnOldRemind() {
  if (const auto& show = MenuLinks::Installed().showAgeReminder) show();
}

}  // namespace xq
