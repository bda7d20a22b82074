/*
 * Shows a title and a text passed through the menu stack as arguments: Show packs the two strings,
 * and OnUIShowArgs receives them, fills the labels and wires the button.
 */
#include "table/menu/notice_dialog.h"

#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"

namespace xq {

namespace {

void ShowText(rt::Text* label, const std::string& text) {
  if (!label) return;
  // An empty text only hides the label; its old string stays set but unseen.
  label->gameObject()->SetActive(!text.empty());
  if (!text.empty()) label->set_text(text);
}

}  // namespace

void NoticeDialog::Show(const std::string& title, const std::string& content) {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(UINames[1]);
  if (stack) stack->Overlay({UINames[0], UINames[1]}, rt::MakeArgs(title, content));
}

void NoticeDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("TitleText", TitleText, rt::Optional);
  f("ContentText", ContentText, rt::Optional);
  f("BtnConfirm", BtnConfirm);
}

void NoticeDialog::OnUIShowArgs(std::string title, std::string content) {
  ShowText(TitleText.get(), title);
  ShowText(ContentText.get(), content);
  if (!BtnConfirm) return;
  // Clears earlier listeners first; otherwise each further show of the same instance would add one
  // more Back per click.
  BtnConfirm->onClick.RemoveAllListeners();
  BtnConfirm->onClick.AddListener([] {
    if (ZUI::ModMenu::Ins) ZUI::ModMenu::Ins->Back(true);
  });
}

}  // namespace xq
