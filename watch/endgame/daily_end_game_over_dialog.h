#pragma once
// The daily endgame's result dialog. Its content is not built yet: it shows the shared
// placeholder part and keeps the five values it was opened with.

#include <variant>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"
#include "watch/endgame/end_game_records.h"

namespace xq {

using EndGameResultInfo = std::variant<EndGameSuccessResultInfo, EndGameFailResultInfo>;

class DailyEndGameOverDialog final : public ZUI::Placeholder<DailyEndGameOverDialog> {
  RT_COMPONENT(DailyEndGameOverDialog, ZUI::Placeholder<DailyEndGameOverDialog>)

 public:
  // `passTimeStamp` is the solving time in units of 100 microseconds.
  static ZUI::UIGroupPtr Show(int reward, GameMode gameMode, int winSide, float passTimeStamp,
                              EndGameResultInfo resultInfo);

  int reward = 0;
  GameMode gameMode = GameMode::DailyEndGame;
  int winSide = 0;
  float passTimeStamp = 0;
  EndGameResultInfo resultInfo;

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
