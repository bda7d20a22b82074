/*
 * Opens the overlay with the season score packed as a show argument, which OnUIShowArgs stores in
 * score.
 */
#include "social/rank/new_season.h"

namespace xq {

ZUI::UIGroupPtr NewSeason::Show(int seasonScore) {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/NewSeason"}, rt::MakeArgs(seasonScore)));
}

void NewSeason::OnUIShowArgs(int seasonScore) {
  score = seasonScore;
}

std::string_view NewSeason::TitleKey() const {
  return "UI_PLACEHOLDER_NEWSEASON";
}

}  // namespace xq
