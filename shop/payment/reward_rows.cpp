/*
 * Reads a table row's id and rewards through one shared conversion to whole numbers.
 */
#include "shop/payment/reward_rows.h"

#include <string>

namespace xq {

namespace {

int Truncated(const JTokenPtr& cell) {
  // 2.9 becomes 2 and -2.9 becomes -2; an absent cell falls back to 0.
  return static_cast<int>(cell->OptDouble(0));
}

}  // namespace

int RowId(const JsonLiteDB::TableReader& row) {
  return Truncated(row["ID"]);
}

std::vector<ItemInfo> RowRewards(const JsonLiteDB::TableReader& row) {
  std::vector<ItemInfo> rewards;
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    // Blank columns still give an entry, so the list length stays 3.
    rewards.emplace_back(Truncated(row["RewardID" + n]), Truncated(row["RewardAmount" + n]), 0);
  }
  return rewards;
}

}  // namespace xq
