/*
 * Loads the rank and reward tables into memory and answers score lookups from them. Init must run
 * before the lookups, which read only the two cached lists. The season numbers arrive separately
 * through SetSeason, and RankReward reads the current one back through the client to find its
 * skin.
 */
#include "social/rank/season_module.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/client/client.h"
#include "core/player/item_module.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/core/log.h"

namespace xq {

namespace {

int IntCell(const JsonLiteDB::TableReader& row, std::string_view column) {
  return row[column]->OptInt(0);
}

}  // namespace

ItemDataPtr RankReward::SkinData() const {
  const Client* client = Client::Ins();
  // The first test asks whether a skin type is set, not what its value is.
  if (!UnlockSkin || !client || !client->Item || !client->Season) return nullptr;
  return client->Item->FindSeasonSkinItem(UnlockSkin, client->Season->CurSeason);
}

std::string_view SeasonModule::ModuleName() const {
  return "SeasonModule";
}

void SeasonModule::Init(const JsonLiteDB& db, std::function<void()> done) {
  // Clearing first keeps a second Init from doubling the rows; an absent table leaves its list
  // empty.
  rankDatas_.clear();
  rankRewards_.clear();
  if (auto table = db["SeasonRank"]) {
    for (auto row = table->GetReader(); row.Read();) {
      rankDatas_.push_back({static_cast<RankDataType>(IntCell(row, "RankType")),
                            IntCell(row, "Score"), IntCell(row, "UpNeedScore"),
                            IntCell(row, "Star")});
    }
  }
  if (auto table = db["SeasonReward"]) {
    for (auto row = table->GetReader(); row.Read();) {
      RankReward reward;
      reward.MinScore = IntCell(row, "MinScore");
      reward.MaxScore = IntCell(row, "MaxScore");
      reward.Reward = ItemInfo(IntCell(row, "ItemID"), IntCell(row, "ItemAmount"), 0);
      // A 0 cell means no skin, so UnlockSkin stays unset.
      if (const int skin = IntCell(row, "UnlockSkin"); skin != 0) {
        reward.UnlockSkin = static_cast<ItemType>(skin);
      }
      rankRewards_.push_back(std::move(reward));
    }
  }
  done();
}

void SeasonModule::SetSeason(int last, int cur) {
  LastSeason = last;
  CurSeason = cur;
}

RankData SeasonModule::GetRankDataByScore(int score) const {
  if (rankDatas_.empty()) {
    rt::Log::Error("SeasonModule: the table \"SeasonRank\" has no rows");
    return {};
  }
  // Relies on rows in ascending Score order. With rows 0, 100 and 200, score 150 stops at 200 and
  // gives row 100.
  const auto above = std::find_if(rankDatas_.begin(), rankDatas_.end(),
                                  [score](const RankData& row) { return row.Score > score; });
  if (above == rankDatas_.end()) return rankDatas_.back();
  if (above == rankDatas_.begin()) return rankDatas_.front();
  return *(above - 1);
}

std::vector<RankReward> SeasonModule::GetRankReward(int score) const {
  std::vector<RankReward> bands;
  // MaxScore is not tested, so lower bands are included too.
  std::copy_if(rankRewards_.begin(), rankRewards_.end(), std::back_inserter(bands),
               [score](const RankReward& band) { return band.MinScore <= score; });
  return bands;
}

}  // namespace xq
