/*
 * Chooses the sentence that explains how a finished game ended. When the node is enabled, the
 * result and the winning side are read from the current game, and the text follows from those two,
 * the local side and the current language.
 */
#include "table/online/game_over_item.h"

#include "framework/localization/localized_util.h"
#include "runtime/ui/text.h"
#include "table/game/cchess.h"

namespace xq {

std::string GameOverItem::GetSideName(int side) {
  return LocalizedUtil::t(side == 0 ? "GAME_OVER_ITEM_GET_SIDE_NAME"
                                    : "GAME_OVER_ITEM_GET_SIDE_NAME_1");
}

std::string GameOverItem::ReasonLine(GameResult result, int winSide, int mySide) {
  // Sides are 0 and 1, so this gives the other one: with winSide 1, side 0 is named as the one who
  // ran out of time, gave up or left.
  const int loser = 1 - winSide;
  switch (result) {
    case GameResult::Mate:
      return LocalizedUtil::t(winSide == mySide ? "GAME_OVER_ITEM_ON_ENABLE"
                                                : "GAME_OVER_ITEM_ON_ENABLE_1");
    case GameResult::Draw:
      return LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_5");
    case GameResult::Timeout:
      return LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_2", GetSideName(loser));
    case GameResult::GiveUp:
      return LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_4", GetSideName(loser));
    case GameResult::Leave:
      return LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_3", GetSideName(loser));
    case GameResult::None:
      break;
  }
  return {};
}

void GameOverItem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("descLabel", descLabel);
}

void GameOverItem::OnEnable() {
  const CChess* chess = CChess::Ins;
  if (!descLabel || !chess) return;
  const auto& info = CChess::GameInfo();
  // Without game info the local side counts as 0.
  descLabel->set_text(ReasonLine(chess->Result, chess->WinSide, info ? info->MySide : 0));
}

}  // namespace xq
