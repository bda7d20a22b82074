/*
 * Opens the dialog's overlay and supplies the title key that the placeholder part uses.
 */
#include "shop/activities/online_gift_dialog.h"

namespace xq {

ZUI::UIGroupPtr OnlineGiftDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/OnlineGiftDialog"}));
}

std::string_view OnlineGiftDialog::TitleKey() const {
  return "UI_PLACEHOLDER_ONLINEGIFTDIALOG";
}

}  // namespace xq
