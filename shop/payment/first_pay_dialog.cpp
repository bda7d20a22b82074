/*
 * Opens the dialog's overlay and supplies the title key that the placeholder part uses.
 */
#include "shop/payment/first_pay_dialog.h"

namespace xq {

ZUI::UIGroupPtr FirstPayDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/FirstPayDialog"}));
}

std::string_view FirstPayDialog::TitleKey() const {
  return "UI_PLACEHOLDER_FIRSTPAYDIALOG";
}

}  // namespace xq
