/*
 * Opens the chat in the screen variant for TV mode or the normal one; `asDialog` picks overlay or
 * board and is also passed on after the partner.
 */
#include "social/friends/friend_chat_board.h"

#include <utility>

#include "framework/ui/widgets/tv_mode.h"

namespace xq {

ZUI::UIGroupPtr FriendChatBoard::Show(PlayerInfo partner, bool asDialog) {
  const char* screen = TvMode::IsOn() ? "UI/FriendChatBoard_tv" : "UI/FriendChatBoard";
  const rt::Args args = rt::MakeArgs(std::move(partner), asDialog);
  return Keep(asDialog ? OpenOverlay({screen}, args) : OpenBoard(screen, args));
}

std::string_view FriendChatBoard::TitleKey() const {
  return "UI_PLACEHOLDER_FRIENDCHATBOARD";
}

}  // namespace xq
