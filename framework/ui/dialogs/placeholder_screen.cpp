/*
 * Fills the title from the key its subclass supplies and opens screens on the main stack, as an
 * overlay group or as a page.
 */
#include "framework/ui/dialogs/placeholder_screen.h"

#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/fields.h"

namespace xq::ZUI {

void PlaceholderScreen::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("PlaceholderTitle", PlaceholderTitle);
}

void PlaceholderScreen::Awake() {
  UIBehaviour::Awake();
  // A template without the title label still opens, just untitled.
  if (rt::Text* title = PlaceholderTitle.get()) {
    title->set_text(LocalizedUtil::ToLocalized(TitleKey()));
  }
}

UIGroupPtr PlaceholderScreen::OpenOverlay(const std::vector<std::string>& templates,
                                          const rt::Args& args) {
  // The list must not be empty. Its last entry, the dialog's own template after the dimming one,
  // is the name logged when there is no stack.
  ModMenu* menu = ModMenu::InsOr(templates.back());
  if (!menu) return nullptr;
  return menu->Overlay(templates, args);
}

UIGroupPtr PlaceholderScreen::OpenBoard(const std::string& screen, const rt::Args& args) {
  ModMenu* menu = ModMenu::InsOr(screen);
  if (!menu) return nullptr;
  return menu->Cover({screen}, false, args);
}

}  // namespace xq::ZUI
