#pragma once
// The leaderboards. Its content is not built yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class RankDialog final : public ZUI::Placeholder<RankDialog> {
  RT_COMPONENT(RankDialog, ZUI::Placeholder<RankDialog>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
