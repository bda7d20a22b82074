/*
 * Turns scores into localized titles, from the two threshold tables or, for seasons, through an
 * installed lookup that supplies the rank type.
 */
#include "core/client/defines.h"

#include <utility>

#include "framework/localization/localized_util.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

Defines::SeasonRankLookup& InstalledSeasonRankLookup() {
  static Defines::SeasonRankLookup lookup;
  return lookup;
}

}  // namespace

std::string Defines::GetRankNameByScore(int score) {
  std::string_view key = RankName.front().key;
  for (const Title& title : RankName) {
    // Thresholds ascend, so the last match wins and the loop must not stop early: 130 passes -50,
    // 50 and 120 and ends on DEFINES_RANK_2.
    if (title.threshold <= score) key = title.key;
  }
  return LocalizedUtil::t(key);
}

std::string Defines::GetScoreNameByScore(int score) {
  for (const Title& title : ScoreName) {
    // Here the first match wins: 1250 skips 1100 and 1200 and stops at 1300, DEFINES_SCORE_2.
    if (title.threshold >= score) return LocalizedUtil::t(title.key);
  }
  return LocalizedUtil::t(ScoreName.back().key);
}

void Defines::InstallSeasonRankLookup(SeasonRankLookup lookup) {
  InstalledSeasonRankLookup() = std::move(lookup);
}

std::string Defines::GetSeasonRankNameByScore(int score) {
  const SeasonRankLookup& lookup = InstalledSeasonRankLookup();
  if (!lookup) {
    rt::Log::Warning("Defines: no season rank lookup is installed; no title for score " +
                     std::to_string(score));
    return {};
  }
  const std::optional<int> rankType = lookup(score);
  if (!rankType) return {};
  return LocalizedUtil::t("SeasonRankName_" + std::to_string(*rankType));
}

}  // namespace xq
