#pragma once

#include <cstdint>

#include "framework/json/jtoken.h"
#include "server/items/item_rules.h"
#include "server/store/database.h"

namespace xq::server {

// The login reply's "bag" (every owned item, keyed by its id's text), "endGame" and, while a
// compensation is pending, "rewardCoin". A new player gets the starting coins here.
void AddLoginItems(Database& db, const ItemRules& rules, int64_t player, const JObjectPtr& result);

}  // namespace xq::server
