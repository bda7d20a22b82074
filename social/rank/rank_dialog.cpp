/*
 * Opens the leaderboard template over the alpha background and supplies its title key.
 */
#include "social/rank/rank_dialog.h"

namespace xq {

ZUI::UIGroupPtr RankDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/RankDialog"}));
}

std::string_view RankDialog::TitleKey() const {
  return "UI_PLACEHOLDER_RANKDIALOG";
}

}  // namespace xq
