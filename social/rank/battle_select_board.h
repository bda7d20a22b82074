#pragma once
// The chooser of ranked and season battles. Its content is not built yet: it shows the shared
// placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class BattleSelectBoard final : public ZUI::Placeholder<BattleSelectBoard> {
  RT_COMPONENT(BattleSelectBoard, ZUI::Placeholder<BattleSelectBoard>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
