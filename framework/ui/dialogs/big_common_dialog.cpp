/*
 * Show packs its two arguments for the overlay, OnUIShowArgs takes them in the same order and
 * picks the body, and OnClick closes the dialog before running the stored action.
 */
#include "framework/ui/dialogs/big_common_dialog.h"

#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"

namespace xq {

void BigCommonDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("LongContent", LongContent);
  f("ShortContent", ShortContent);
}

void BigCommonDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnClick", &BigCommonDialog::OnClick);
}

ZUI::UIGroupPtr BigCommonDialog::Show(bool longBody, std::function<void()> done) {
  ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("BigCommonDialog");
  // Without a menu nothing opens, and done is dropped without being run.
  if (!menu) return nullptr;
  return menu->Overlay({"UI/AlphaBG", "UI/BigCommonDialog"},
                       rt::MakeArgs(longBody, std::move(done)));
}

void BigCommonDialog::OnUIShowArgs(bool longBody, std::function<void()> done) {
  isLong = longBody;
  onDone = std::move(done);
  LongContent->SetActive(isLong);
  ShortContent->SetActive(!isLong);
}

void BigCommonDialog::OnClick() {
  // Copied first, because closing may destroy this dialog and onDone with it.
  const std::function<void()> done = onDone;
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
  if (done) done();
}

}  // namespace xq
