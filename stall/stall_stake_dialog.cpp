/*
 * Opens the stake dialog as an overlay of two UI parts, handing over the desk and the title key.
 */
#include "stall/stall_stake_dialog.h"

#include <utility>

namespace xq {

ZUI::UIGroupPtr StallStakeDialog::Show(std::shared_ptr<StallDeskInfo> desk) {
  return Keep(
      OpenOverlay({"UI/AlphaBGBlock", "UI/StallStakeDialog"}, rt::MakeArgs(std::move(desk))));
}

std::string_view StallStakeDialog::TitleKey() const {
  return "UI_PLACEHOLDER_STALLSTAKEDIALOG";
}

}  // namespace xq
