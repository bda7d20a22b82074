/*
 * Opens the disconnect dialog at most once between logins. hadShow is set when the dialog appears
 * and cleared by HideByConnected, so closing it by hand does not let it open again before the next
 * login.
 */
#include "core/connection/disconnect_dialog.h"

#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/banner_hook.h"
#include "runtime/core/methods.h"

namespace xq {

const std::vector<std::string> DisconnectDialog::UINames = {"UI/AlphaBGBlock",
                                                            "UI/DisconnectDialog"};

void DisconnectDialog::Methods(rt::MethodTable& m) {
  SingleUiBehaviour::Methods(m);
  m.Add("OnCloseClick", &DisconnectDialog::OnCloseClick);
}

void DisconnectDialog::Show() {
  ZUI::ModMenu* menu = ZUI::ModMenu::Ins;
  if (hadShow || Ins || !menu) return;
  menu->Overlay(UINames);
}

void DisconnectDialog::HideByConnected() {
  // Cleared ahead of the early return, so a login allows the dialog again even when it is not
  // open.
  hadShow = false;
  ZUI::ModMenu* menu = ZUI::ModMenu::Ins;
  if (!Ins || !menu) return;
  const ZUI::UIGroupPtr top = menu->TopGroup();
  // The stack goes back only when its top group holds this very dialog, so a screen opened above
  // it is not closed instead.
  if (top && top->GetComponent<DisconnectDialog>() == Ins) menu->Back(true);
}

void DisconnectDialog::OnUIShow(const rt::Args& args) {
  SingleUiBehaviour::OnUIShow(args);
  hadShow = true;
  BannerHook::ShowBanner("");
}

void DisconnectDialog::OnCloseClick() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

}  // namespace xq
