/*
 * Turns a player's paid orders into items, VIP time and first-payment counts. DeliverPaidOrders
 * takes the orders and passes the goods of each to DeliverGoods, which multiplies them by the
 * order's count. One Grants object spans all the orders, so the reply lists an item once, with its
 * final total.
 */
#include "server/business/order_delivery.h"

#include <map>
#include <optional>
#include <vector>

#include "server/net/server_log.h"
#include "server/orders/order_store.h"

namespace xq::server {
namespace {

// The new totals of the items a delivery changed, in the order they were first changed.
class Grants {
 public:
  Grants(ItemStore& items, const ItemRules& rules) : items_(items), rules_(rules) {}

  void Add(int item, int64_t amount) {
    if (amount <= 0) return;
    // An unknown item is logged and skipped, so the rest of the delivery still goes through.
    if (!rules_.KindOf(item)) {
      LogError("delivery: item " + std::to_string(item) + " is not in the catalogue");
      return;
    }
    if (!totals_.contains(item)) order_.push_back(item);
    // The latest total replaces the earlier one: a player with 10 of an item who gets 5 and then 3
    // is shown one entry of 18.
    totals_[item] = items_.Add(item, amount);
  }

  JArrayPtr Json() const {
    const JArrayPtr rewards = JArray::New();
    for (const int item : order_) {
      const JObjectPtr entry = JObject::New();
      entry->Add("id", item);
      entry->Add("amount", totals_.at(item));
      rewards->Add(entry);
    }
    return rewards;
  }

 private:
  ItemStore& items_;
  const ItemRules& rules_;
  std::map<int, int64_t> totals_;
  std::vector<int> order_;
};

// `amount` × `count`, or none (logged) when that does not fit.
std::optional<int64_t> Times(int64_t amount, int64_t count) {
  int64_t total = 0;
  if (!__builtin_mul_overflow(amount, count, &total)) return total;
  LogError("delivery: " + std::to_string(amount) + " x " + std::to_string(count) + " overflows");
  return std::nullopt;
}

void DeliverGoods(const JTokenPtr& goods, int64_t count, Grants& grants, BusinessStore& business,
                  const ItemRules& rules, int64_t now) {
  const int bamboo = rules.ItemOf(ItemKind::Bamboo);
  const auto grant = [&](int item, int64_t amount) {
    if (const std::optional<int64_t> total = Times(amount, count)) grants.Add(item, *total);
  };
  for (const JTokenPtr& entry : goods->OptArray()) {
    grant(bamboo, entry["bamboo"]->OptLong(0));
    for (const JTokenPtr& reward : entry["rewards"]->OptArray())
      grant(reward["id"]->OptInt(0), reward["amount"]->OptLong(0));
    // The value works as a switch, not as a number of packs: "vip" 3 in an order of count 2 adds
    // two packs' time. "firstPay" below is read in the same way.
    if (entry["vip"]->OptLong(0) >= 1) {
      if (const auto seconds = Times(rules.settings.vipPackSeconds, count))
        business.AddVip(*seconds, now);
    }
    if (entry["firstPay"]->OptLong(0) >= 1) business.AddFirstPay(count);
  }
}

}  // namespace

JObjectPtr DeliverPaidOrders(Database& db, ItemStore& items, BusinessStore& business,
                             const ItemRules& rules, int64_t player, int64_t now) {
  Grants grants(items, rules);
  OrderStore orders(db);
  const JArrayPtr paid = orders.TakePaid(std::to_string(player), now);
  // An order without a count is delivered once. The VIP time in the reply is read after this loop,
  // so it includes what the orders added.
  for (const JTokenPtr& order : *paid)
    DeliverGoods(order["payload"], order["count"]->OptLong(1), grants, business, rules, now);
  const JObjectPtr reply = JObject::New();
  reply->Add("rewards", grants.Json());
  reply->Add("vip", business.VipLeft(now));
  return reply;
}

}  // namespace xq::server
