/*
 * Opens the friends page as a board and supplies its title key.
 */
#include "social/friends/friend_board.h"

namespace xq {

ZUI::UIGroupPtr FriendBoard::Show() {
  return Keep(OpenBoard("UI/FriendBoard"));
}

std::string_view FriendBoard::TitleKey() const {
  return "UI_PLACEHOLDER_FRIENDBOARD";
}

}  // namespace xq
