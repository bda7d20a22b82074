#pragma once
// The players the local player follows. Its content is not built yet: it shows the shared
// placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class FollowBoard final : public ZUI::Placeholder<FollowBoard> {
  RT_COMPONENT(FollowBoard, ZUI::Placeholder<FollowBoard>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
