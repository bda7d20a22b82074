/*
 * Opens the daily endgame result over a background template and hands the result's values to the
 * live instance.
 */
#include "watch/endgame/daily_end_game_over_dialog.h"

#include <utility>

namespace xq {

ZUI::UIGroupPtr DailyEndGameOverDialog::Show(int reward, GameMode gameMode, int winSide,
                                             float passTimeStamp, EndGameResultInfo resultInfo) {
  ZUI::UIGroupPtr group = Keep(OpenOverlay({"UI/AlphaBG", "UI/DailyEndGameOverDialog"}));
  // Filled after opening returns; without an instance the values are dropped and the group is
  // still returned.
  if (Ins) {
    Ins->reward = reward;
    Ins->gameMode = gameMode;
    Ins->winSide = winSide;
    Ins->passTimeStamp = passTimeStamp;
    Ins->resultInfo = std::move(resultInfo);
  }
  return group;
}

std::string_view DailyEndGameOverDialog::TitleKey() const {
  return "UI_PLACEHOLDER_DAILYENDGAMEOVERDIALOG";
}

}  // namespace xq
