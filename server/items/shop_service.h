#pragma once

#include <cstdint>
#include <functional>

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// "Business.Buy" {"OrderID"}: one packaged "Shop" row, paid in coins or bamboo, or given for
// an advert once per interval and kind; `unixNow` gives the wall clock in seconds.
void AddShopService(Services& services, StoreWriter& store, const ItemRules& rules,
                    std::function<int64_t()> unixNow);

}  // namespace xq::server
