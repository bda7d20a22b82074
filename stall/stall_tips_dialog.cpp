/*
 * Opens the tips dialog as an overlay of two UI parts, handing over the desk and the title key.
 */
#include "stall/stall_tips_dialog.h"

#include <utility>

namespace xq {

ZUI::UIGroupPtr StallTipsDialog::Show(std::shared_ptr<StallDeskInfo> desk) {
  return Keep(
      OpenOverlay({"UI/AlphaBGBlock", "UI/StallTipsDialog"}, rt::MakeArgs(std::move(desk))));
}

std::string_view StallTipsDialog::TitleKey() const {
  return "UI_PLACEHOLDER_STALLTIPSDIALOG";
}

}  // namespace xq
