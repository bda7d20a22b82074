/*
 * Opens two UI parts as one overlay and supplies the placeholder's title key.
 */
#include "shop/activities/daily_sign_dialog.h"

namespace xq {

ZUI::UIGroupPtr DailySignDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/DailySignDialog"}));
}

std::string_view DailySignDialog::TitleKey() const {
  return "UI_PLACEHOLDER_DAILYSIGNDIALOG";
}

}  // namespace xq
