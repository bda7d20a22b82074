/*
 * Opens the followed players' page as a board and supplies its title key.
 */
#include "social/friends/follow_board.h"

namespace xq {

ZUI::UIGroupPtr FollowBoard::Show() {
  return Keep(OpenBoard("UI/FollowBoard"));
}

std::string_view FollowBoard::TitleKey() const {
  return "UI_PLACEHOLDER_FOLLOWBOARD";
}

}  // namespace xq
