#pragma once
// The reward columns the pack tables share: "RewardID{n}" and "RewardAmount{n}" for n = 1 to
// 3, each cell read as a number and truncated towards zero.

#include <vector>

#include "core/player/item_info.h"
#include "framework/tabledb/json_lite_db.h"

namespace xq {

// The row's "ID", truncated the same way.
int RowId(const JsonLiteDB::TableReader& row);
// Three rewards, in column order, with state 0.
std::vector<ItemInfo> RowRewards(const JsonLiteDB::TableReader& row);

}  // namespace xq
