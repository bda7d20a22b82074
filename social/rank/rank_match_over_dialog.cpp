/*
 * Opens the result overlay without a background layer, then moves the match data into the dialog
 * instance.
 */
#include "social/rank/rank_match_over_dialog.h"

#include <utility>

namespace xq {

ZUI::UIGroupPtr RankMatchOverDialog::Show(std::vector<int> scoreChange, float delay,
                                          std::shared_ptr<GameInfo> gameInfo,
                                          std::shared_ptr<DeskInfo> deskInfo) {
  ZUI::UIGroupPtr group = Keep(OpenOverlay({"UI/RankMatchOverDialog"}));
  // Without an instance the data is dropped, but the caller still gets the group.
  if (Ins) {
    Ins->scoreChange = std::move(scoreChange);
    Ins->delay = delay;
    Ins->gameInfo = std::move(gameInfo);
    Ins->deskInfo = std::move(deskInfo);
  }
  return group;
}

std::string_view RankMatchOverDialog::TitleKey() const {
  return "UI_PLACEHOLDER_RANKMATCHOVERDIALOG";
}

}  // namespace xq
