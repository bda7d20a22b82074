/*
 * Opens the chooser's template as a board and supplies its placeholder title key.
 */
#include "social/rank/battle_select_board.h"

namespace xq {

ZUI::UIGroupPtr BattleSelectBoard::Show() {
  return Keep(OpenBoard("UI/BattleSelectBoard"));
}

std::string_view BattleSelectBoard::TitleKey() const {
  return "UI_PLACEHOLDER_BATTLESELECTBOARD";
}

}  // namespace xq
