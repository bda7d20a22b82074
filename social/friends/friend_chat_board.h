#pragma once
// The one-to-one chat with a player: a page of its own, or laid over the current page as a dialog.
// Its content is not built yet: it shows the shared placeholder part.

#include "core/player/player_info.h"
#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class FriendChatBoard final : public ZUI::Placeholder<FriendChatBoard> {
  RT_COMPONENT(FriendChatBoard, ZUI::Placeholder<FriendChatBoard>)

 public:
  static ZUI::UIGroupPtr Show(PlayerInfo partner, bool asDialog);

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
