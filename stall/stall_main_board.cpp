/*
 * Opens the stall hall as a screen with the stall as its argument and supplies the placeholder's
 * title key.
 */
#include "stall/stall_main_board.h"

#include <utility>

namespace xq {

ZUI::UIGroupPtr StallMainBoard::Show(std::shared_ptr<StallInfo> stall) {
  return Keep(OpenBoard("UI/StallMainBoard", rt::MakeArgs(std::move(stall))));
}

std::string_view StallMainBoard::TitleKey() const {
  return "UI_PLACEHOLDER_STALLMAINBOARD";
}

}  // namespace xq
