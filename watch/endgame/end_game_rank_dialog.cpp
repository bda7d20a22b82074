/*
 * Opens the ranking as an overlay listed after UI/AlphaBG and supplies the placeholder's title
 * key.
 */
#include "watch/endgame/end_game_rank_dialog.h"

namespace xq {

ZUI::UIGroupPtr EndGameRankDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/EndGameRankDialog"}));
}

std::string_view EndGameRankDialog::TitleKey() const {
  return "UI_PLACEHOLDER_ENDGAMERANKDIALOG";
}

}  // namespace xq
