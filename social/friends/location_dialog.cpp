/*
 * Opens the region choice as an overlay without arguments and supplies its title key.
 */
#include "social/friends/location_dialog.h"

namespace xq {

ZUI::UIGroupPtr LocationDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/LocationDialog"}));
}

std::string_view LocationDialog::TitleKey() const {
  return "UI_PLACEHOLDER_LOCATIONDIALOG";
}

}  // namespace xq
