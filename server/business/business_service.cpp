/*
 * Registers three remote calls and supplies part of the login reply. Each call checks its
 * parameters and reads the clock or the lookups it needs first, then hands a job to
 * PostItemChange; the job works on the database and returns the reply. Refusals found inside a job
 * are thrown as Refused, bad parameters as ParamError before anything is posted. The player's paid
 * state is reached through BusinessStore in the purchase, order and login paths.
 */
#include "server/business/business_service.h"

#include <memory>

#include "server/business/business_store.h"
#include "server/business/order_delivery.h"
#include "server/items/item_jobs.h"
#include "server/store/player_store.h"

namespace xq::server {
namespace {

constexpr int kVipRow = 1;

void BuyVipPay(StoreWriter& store, const ItemRules& items, const BusinessRules& rules,
               const BusinessSeams& seams, const Call& call) {
  if (call.params.Long("id") != kVipRow) throw ParamError("id");
  // Read once, so that the claimed day, the new VIP end and the time left in the reply all go by
  // the same moment, however long the job waits.
  const int64_t now = seams.unixSeconds();
  PostItemChange(store, items, call,
                 [&rules, &items, now, player = *call.player](ItemStore& bag, Database& db) {
                   BusinessStore business(db, player);
                   // The claim comes before any reward, so a second call on the same UTC+8 day
                   // throws with nothing added to the bag.
                   if (!business.ClaimVipDay(ChinaDay(now))) throw Refused("今日已领取过会员");
                   const JArrayPtr rewards = JArray::New();
                   for (const ItemGrant& grant : rules.vipRewards) {
                     const JObjectPtr entry = JObject::New();
                     entry->Add("id", grant.id);
                     // "amount" is the player's new total of the item, not the amount granted: 5
                     // added to 10 is reported as 15.
                     entry->Add("amount", bag.Add(grant.id, grant.amount));
                     rewards->Add(entry);
                   }
                   // Must come before VipLeft below, or the reply would lack the time just added.
                   business.AddVip(items.settings.vipClaimSeconds, now);
                   const JObjectPtr reply = JObject::New();
                   reply->Add("rewards", rewards);
                   reply->Add("vip", business.VipLeft(now));
                   return reply;
                 });
}

// Answers for the session's own player only: the uid names nobody else.
void PayOrderResult(StoreWriter& store, const ItemRules& items, const BusinessSeams& seams,
                    const Call& call) {
  const int64_t uid = call.params.Long("uid");
  call.params.OptString("appId");
  call.params.OptString("pkgType");
  // The player test stands first because the session may have none, and only then may it be
  // dereferenced. The other two parameters have no say in which orders are delivered.
  if (!call.player || uid != *call.player) throw ParamError("uid");
  const int64_t now = seams.unixSeconds();
  PostItemChange(store, items, call, [&items, now, uid](ItemStore& bag, Database& db) {
    BusinessStore business(db, uid);
    return DeliverPaidOrders(db, bag, business, items, uid, now);
  });
}

struct GameCounts {
  int64_t wins = 0, losses = 0, draws = 0, escapes = 0;
};

GameCounts CountsOf(Database& db, int64_t player) {
  Statement row =
      db.Prepare("SELECT wins, losses, draws, escapes FROM game_counts WHERE player_id = ?");
  row.Bind(1, player);
  // A player without a row of counts gets four zeros. The columns of the SELECT must keep the
  // order of the fields of GameCounts, since the result is filled by position.
  if (!row.Step()) return {};
  return {row.Int(0), row.Int(1), row.Int(2), row.Int(3)};
}

void GetUserInfo(StoreWriter& store, const ItemRules& items, const BusinessSeams& seams,
                 const Call& call) {
  const int64_t id = call.params.Long("id");
  // Both lookups belong to the network thread, so they run here and the job carries their results
  // along. The reply may thus show a status slightly older than the stored data.
  const bool online = seams.isOnline(id);
  const int64_t desk = seams.deskOf(id);
  PostItemChange(store, items, call, [id, online, desk](ItemStore&, Database& db) {
    const std::optional<PlayerRow> player = PlayerStore(db).Load(id);
    if (!player) throw Refused("玩家不存在");
    const GameCounts counts = CountsOf(db, id);
    const JObjectPtr info = JObject::New();
    info->Add("id", player->id);
    info->Add("name", player->name);
    info->Add("avatar", player->avatar);
    info->Add("nScore", player->nScore);
    info->Add("rScore", player->rScore);
    info->Add("win", counts.wins);
    info->Add("lose", counts.losses);
    info->Add("draw", counts.draws);
    info->Add("escape", counts.escapes);
    info->Add("status", online);
    info->Add("desk", desk);
    // No friend features yet: nobody is a friend, followed or followed by anyone.
    info->Add("friend", false);
    info->Add("follow", false);
    info->Add("fans", 0);
    return info;
  });
}

}  // namespace

void AddBusinessService(Services& services, StoreWriter& store, const ItemRules& items,
                        const BusinessRules& rules, BusinessSeams seams) {
  // The three handlers share one copy of the seams. `store`, `items` and `rules` are captured by
  // reference and must outlive the registered services.
  const auto shared = std::make_shared<const BusinessSeams>(std::move(seams));
  services.Service("Business").Add("BuyVipPay", [&store, &items, &rules, shared](const Call& call) {
    BuyVipPay(store, items, rules, *shared, call);
  });
  services.Service("COrder").Add("GetPayOrderResult", [&store, &items, shared](const Call& call) {
    PayOrderResult(store, items, *shared, call);
  });
  services.Service("User").Add("GetUserInfo", [&store, &items, shared](const Call& call) {
    GetUserInfo(store, items, *shared, call);
  });
}

void AddLoginBusiness(Database& db, const ServerSettings& settings, int64_t player, int64_t now,
                      const JObjectPtr& result) {
  BusinessStore business(db, player);
  result->Add("vip", business.VipLeft(now));
  result->Add("firstPayTimes", business.FirstPayTimes());
  // SwapSeason reads and overwrites the stored season, so it may run only once per login; a second
  // call would give back the current season. On a first login "lastSeason" equals "curSeason".
  result->Add("lastSeason",
              business.SwapSeason(settings.currentSeason).value_or(settings.currentSeason));
  result->Add("curSeason", settings.currentSeason);
}

}  // namespace xq::server
