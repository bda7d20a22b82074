#pragma once

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// "User.Merge" {"account", "pwd"} or {"udid"}: merges the old account they match into the
// player, each old account once: its name (when it has one) replaces the player's, each score
// and endgame chapter keeps the larger value; no coins. Answers {"rScore", "name", "nScore",
// "endGame"} as stored; no match is refused "没有可合并的旧账号".
void AddMergeService(Services& services, StoreWriter& store, const ItemRules& rules);

}  // namespace xq::server
