/*
 * Sells one shop row per request, either for coins or bamboo or in return for an advert. Buy looks
 * up the row and sorts out how it is paid before posting anything; ownership, balance and waiting
 * time are checked inside the job, where the player's data can be read. Payment or the advert note
 * comes before the item is given, so a refusal throws before the item is added.
 */
#include "server/items/shop_service.h"

#include <utility>

#include "server/items/item_jobs.h"

namespace xq::server {
namespace {

constexpr const char* kUnknownOrder = "商品不存在";
constexpr const char* kNotForSale = "该商品无法购买";
constexpr const char* kOwned = "已拥有该皮肤";
constexpr const char* kTooSoon = "免费领取时间未到";

// Refuses a second advert take of the row's kind within the interval, else notes this one.
void TakeAdvertRow(Database& db, int64_t player, int shopType, int64_t now, int64_t interval) {
  Statement last =
      db.Prepare("SELECT taken_at FROM shop_ad_takes WHERE player_id = ?1 AND shop_type = ?2");
  last.Bind(1, player).Bind(2, shopType);
  if (last.Step() && now < last.Int(0) + interval) throw Refused(kTooSoon);
  // Written only after the check has passed, so a refused attempt does not restart the wait.
  db.Prepare(
        "INSERT INTO shop_ad_takes (player_id, shop_type, taken_at) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (player_id, shop_type) DO UPDATE SET taken_at = excluded.taken_at")
      .Bind(1, player)
      .Bind(2, shopType)
      .Bind(3, now)
      .Run();
}

void Buy(StoreWriter& store, const ItemRules& rules, const std::function<int64_t()>& unixNow,
         const Call& call) {
  if (!call.player) return call.reply.Error("未登录");
  const auto found = rules.shop.find(call.params.Int("OrderID"));
  if (found == rules.shop.end()) return call.reply.Error(kUnknownOrder);
  // Copied because the job needs the row after this handler has returned.
  const ShopRow row = found->second;
  const std::optional<int> currencyKind = rules.KindOf(row.currency);
  const std::optional<int> itemKind = rules.KindOf(row.item);
  // An unknown currency gives an empty optional, which matches none of the three kinds, so the row
  // is refused as not for sale.
  const bool paid = currencyKind == static_cast<int>(ItemKind::Coin) ||
                    currencyKind == static_cast<int>(ItemKind::Bamboo);
  const bool advert = currencyKind == static_cast<int>(ItemKind::Ad);
  if (!itemKind || (!paid && !advert)) return call.reply.Error(kNotForSale);
  const bool skin = IsSkin(*itemKind);
  PostItemChange(store, rules, call,
                 [row, paid, skin, now = unixNow(), interval = rules.freeAdInterval,
                  player = *call.player](ItemStore& items, Database& db) {
                   // Comes before the payment, so a player who already owns the skin, default
                   // skins included, is not charged.
                   if (skin && items.Owns(row.item)) throw Refused(kOwned);
                   const int64_t currency =
                       paid ? items.Add(row.currency, -row.price) : items.Amount(row.currency);
                   if (!paid) TakeAdvertRow(db, player, row.shopType, now, interval);
                   const int64_t total = items.Add(row.item, row.itemAmount);
                   const JObjectPtr reply = JObject::New();
                   reply->Add("currency",
                              ItemObject(row.currency, currency, paid ? -row.price : 0));
                   reply->Add("item", ItemObject(row.item, total, row.itemAmount));
                   return reply;
                 });
}

}  // namespace

void AddShopService(Services& services, StoreWriter& store, const ItemRules& rules,
                    std::function<int64_t()> unixNow) {
  services.Service("Business")
      .Add("Buy", [&store, &rules, unixNow = std::move(unixNow)](const Call& call) {
        Buy(store, rules, unixNow, call);
      });
}

}  // namespace xq::server
