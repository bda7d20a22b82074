#pragma once
// The account's season numbers and the two season tables: the rank rows a season score falls
// into, and the reward bands of the final score.

#include <optional>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"
#include "core/player/item_data.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"

namespace xq {

enum class RankDataType {
  NewGuy = 101,
  Chessman = 102,
  Expert = 103,
  Master = 104,
  GrandMaster = 105,
};

// One row of "SeasonRank": the lowest score of the row, its span and its lit stars.
struct RankData {
  RankDataType RankType = RankDataType::NewGuy;
  int Score = 0;
  int UpNeedScore = 0;
  int Star = 0;
};

// One band of "SeasonReward".
struct RankReward {
  int MinScore = 0;
  int MaxScore = 0;  // 8001 or more: open-ended
  ItemInfo Reward{0, 0, 0};
  std::optional<ItemType> UnlockSkin;

  // The band's skin for the current season; none without a skin type or such an item.
  ItemDataPtr SkinData() const;
};

class SeasonModule : public BaseModule {
 public:
  static constexpr int MaxSeason = 10;

  std::string_view ModuleName() const override;
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  int LastSeason = 0;
  int CurSeason = 0;
  void SetSeason(int last, int cur);
  bool SeasonOut() const { return CurSeason > MaxSeason; }
  bool ShowRedPoint() const { return CurSeason - LastSeason > 1; }

  const std::vector<RankData>& RankDatas() const { return rankDatas_; }
  const std::vector<RankReward>& RankRewards() const { return rankRewards_; }

  // The row a score belongs to: the last row whose Score is at most the score, the first row
  // below every row. An empty table logs an error and gives a zero row.
  RankData GetRankDataByScore(int score) const;
  // Every band whose MinScore is at most the score, in table order.
  std::vector<RankReward> GetRankReward(int score) const;

 private:
  std::vector<RankData> rankDatas_;
  std::vector<RankReward> rankRewards_;
};

}  // namespace xq
