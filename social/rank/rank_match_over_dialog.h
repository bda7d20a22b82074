#pragma once
// The ranked match's result dialog. Its content is not built yet: it shows the shared
// placeholder part and keeps what the table opened it with.

#include <memory>
#include <vector>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"

namespace xq {

class RankMatchOverDialog final : public ZUI::Placeholder<RankMatchOverDialog> {
  RT_COMPONENT(RankMatchOverDialog, ZUI::Placeholder<RankMatchOverDialog>)

 public:
  // `scoreChange` by side (0 red, 1 black); `delay` in seconds before the content shows.
  static ZUI::UIGroupPtr Show(std::vector<int> scoreChange, float delay,
                              std::shared_ptr<GameInfo> gameInfo,
                              std::shared_ptr<DeskInfo> deskInfo);

  std::vector<int> scoreChange;
  float delay = 0;
  std::shared_ptr<GameInfo> gameInfo;
  std::shared_ptr<DeskInfo> deskInfo;

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
