#pragma once
// The friends, their requests and chats. Its content is not built yet: it shows the shared
// placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class FriendBoard final : public ZUI::Placeholder<FriendBoard> {
  RT_COMPONENT(FriendBoard, ZUI::Placeholder<FriendBoard>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
