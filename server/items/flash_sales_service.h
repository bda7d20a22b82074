#pragma once

#include <cstdint>
#include <functional>

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// "FlashSales": "Show" (after a won game) may open a sale of shop skins the player lacks, by
// the packaged chance that rises after each miss, at most once per interval; "Query" tells the
// open sale; "Close" ends it; "GetAdReward" gives its skins once. `unixNow` is the wall clock.
void AddFlashSalesService(Services& services, StoreWriter& store, const ItemRules& rules,
                          std::function<int64_t()> unixNow);

}  // namespace xq::server
