/*
 * Opens the board's UI group, then records the requested page if an instance exists.
 */
#include "shop/activities/activity_board.h"

namespace xq {

ZUI::UIGroupPtr ActivityBoard::Show(int index) {
  ZUI::UIGroupPtr group = Keep(OpenBoard("UI/ActivityBoard"));
  if (Ins) Ins->index = index;
  return group;
}

std::string_view ActivityBoard::TitleKey() const {
  return "UI_PLACEHOLDER_ACTIVITYBOARD";
}

}  // namespace xq
