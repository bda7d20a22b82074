#pragma once

#include <cstdint>
#include <functional>

#include "server/business/business_rules.h"
#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/settings.h"
#include "server/store/store_writer.h"

namespace xq::server {

// What the paid services read outside the store; the lookups run on the network thread.
struct BusinessSeams {
  std::function<int64_t()> unixSeconds;
  std::function<bool(int64_t player)> isOnline;
  std::function<int64_t(int64_t player)> deskOf;  // -1 when not seated
};

// "Business.BuyVipPay" {"id": 1} (row 1's rewards and a day of VIP, once a UTC+8 day),
// "COrder.GetPayOrderResult" {"uid"} (the delivery of the session's player's paid orders)
// and "User.GetUserInfo" {"id"} (a stored player's public profile).
void AddBusinessService(Services& services, StoreWriter& store, const ItemRules& items,
                        const BusinessRules& rules, BusinessSeams seams);

// The login reply's "vip", "firstPayTimes", "lastSeason" and "curSeason", inside the login's
// transaction.
void AddLoginBusiness(Database& db, const ServerSettings& settings, int64_t player, int64_t now,
                      const JObjectPtr& result);

}  // namespace xq::server
