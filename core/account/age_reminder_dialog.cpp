/*
 * Lays the age notice over the current screen through the shared menu; its close handler,
 * registered under its name, takes it off again with Back when a menu exists.
 */
#include "core/account/age_reminder_dialog.h"

#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/methods.h"

namespace xq {

const std::vector<std::string> AgeReminderDialog::UINames = {"UI/AlphaBG", "UI/AgeReminderDialog"};

void AgeReminderDialog::Show() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("AgeReminderDialog")) {
    menu->Overlay(UINames, rt::MakeArgs());
  }
}

void AgeReminderDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnCloseClick", &AgeReminderDialog::OnCloseClick);
}

void AgeReminderDialog::OnCloseClick() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

}  // namespace xq
