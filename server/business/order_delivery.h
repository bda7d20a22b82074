#pragma once

#include <cstdint>

#include "framework/json/jtoken.h"
#include "server/business/business_store.h"
#include "server/items/item_rules.h"
#include "server/items/item_store.h"
#include "server/settings.h"

namespace xq::server {

// Hands every paid, undelivered order of the player over, each once, inside the caller's
// transaction. A product's goods: "bamboo" (that much bamboo), "rewards" (item objects
// {id, amount} added), "vip" (the VIP pack's time) and "firstPay" (a first payment), each
// repeated by the order's count. Gives the reply {"rewards": the changed items with their
// new totals, "vip": the seconds of VIP left}.
JObjectPtr DeliverPaidOrders(Database& db, ItemStore& items, BusinessStore& business,
                             const ItemRules& rules, int64_t player, int64_t now);

}  // namespace xq::server
