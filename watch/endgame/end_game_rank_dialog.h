#pragma once
// The daily endgame's rankings. Its content is not built yet: it shows the shared placeholder
// part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class EndGameRankDialog final : public ZUI::Placeholder<EndGameRankDialog> {
  RT_COMPONENT(EndGameRankDialog, ZUI::Placeholder<EndGameRankDialog>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
