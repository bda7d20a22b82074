/*
 * Runs limited-time skin sales, with one stored row per player as the only lasting state. Each
 * request becomes a job for PostItemChange that loads the row, decides, writes it back if
 * something changed and builds the reply. Show may turn a closed sale into an open one; Close and
 * GetAdReward turn it back, the latter after handing out the skins. The two times kept in the row
 * outlive the sale and hold back the next one.
 */
#include "server/items/flash_sales_service.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "framework/json/jarray.h"
#include "server/items/item_jobs.h"

namespace xq::server {
namespace {

constexpr const char* kNoSale = "没有限时特惠";

// A time of 0 means it has not happened yet; `skins` keeps its last pick after the sale closes, so
// `open` decides whether it counts.
struct Sale {
  bool open = false;
  std::vector<int> skins;
  int chance = 0;
  int64_t lastShow = 0;
  int64_t lastBuy = 0;
};

// A player without a row gets a closed sale with `initChance` and nothing is written; once a row
// exists, its stored chance takes the place of `initChance`. The skins column holds a JSON array
// of ids, such as [201,202].
Sale LoadSale(Database& db, int64_t player, int initChance) {
  Statement query = db.Prepare(
      "SELECT open, skins, chance, last_show, last_buy FROM flash_sales WHERE player_id = ?1");
  query.Bind(1, player);
  Sale sale;
  sale.chance = initChance;
  if (!query.Step()) return sale;
  sale.open = query.Int(0) != 0;
  const JTokenPtr skins = JToken::Parse(query.Text(1));
  for (const JTokenPtr& id : *skins->AsArray()) sale.skins.push_back(id->AsInt());
  sale.chance = static_cast<int>(query.Int(2));
  sale.lastShow = query.Int(3);
  sale.lastBuy = query.Int(4);
  return sale;
}

JArrayPtr SkinList(const std::vector<int>& skins) {
  const JArrayPtr list = JArray::New();
  for (const int id : skins) list->Add(id);
  return list;
}

// Inserts the player's row or overwrites every column of it, so callers change a Sale that came
// from LoadSale; a freshly built one would wipe the stored times.
void StoreSale(Database& db, int64_t player, const Sale& sale) {
  db.Prepare(
        "INSERT INTO flash_sales (player_id, open, skins, chance, last_show, last_buy) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (player_id) DO UPDATE SET "
        "open = excluded.open, skins = excluded.skins, chance = excluded.chance, "
        "last_show = excluded.last_show, last_buy = excluded.last_buy")
      .Bind(1, player)
      .Bind(2, sale.open ? 1 : 0)
      .Bind(3, SkinList(sale.skins)->ToString())
      .Bind(4, sale.chance)
      .Bind(5, sale.lastShow)
      .Bind(6, sale.lastBuy)
      .Run();
}

JObjectPtr Times(const Sale& sale) {
  const JObjectPtr reply = JObject::New();
  reply->Add("lastShowTime", sale.lastShow);
  reply->Add("lastBuyTime", sale.lastBuy);
  reply->Add("currentProb", sale.chance);
  return reply;
}

// Gives 0 to 99, to be compared with `<`: a chance of 10 hits on 0 to 9, 0 cannot hit and 100
// cannot miss.
int Roll() {
  thread_local std::mt19937 chance{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99)(chance);
}

// Up to `count` skins of the shop, in a random pick, that the player does not own.
std::vector<int> PickSkins(ItemStore& items, const ItemRules& rules, int count) {
  std::vector<int> unowned;
  for (const auto& [order, row] : rules.shop) {
    const std::optional<int> kind = rules.KindOf(row.item);
    // The shop can list one skin under several orders, so ids already collected are skipped; a
    // repeat would be picked more often and could fill two places.
    if (kind && IsSkin(*kind) && !items.Owns(row.item) &&
        std::find(unowned.begin(), unowned.end(), row.item) == unowned.end())
      unowned.push_back(row.item);
  }
  thread_local std::mt19937 shuffle{std::random_device{}()};
  std::shuffle(unowned.begin(), unowned.end(), shuffle);
  if (unowned.size() > static_cast<size_t>(std::max(count, 0))) unowned.resize(count);
  return unowned;
}

// What the handlers share. The store and the rules are held by reference and must outlive it.
struct Context {
  StoreWriter& store;
  const ItemRules& rules;
  std::function<int64_t()> unixNow;

  // A setting of 0 or more overrides the packaged table, so 0 means no sale opens by chance; a
  // negative setting leaves the table in charge.
  int InitChance() const {
    return rules.settings.flashSaleChance >= 0 ? rules.settings.flashSaleChance
                                               : rules.flashSales.initProb;
  }
  // A fixed chance stays fixed; the table's rises after each miss.
  int NextChance(int chance) const {
    if (rules.settings.flashSaleChance >= 0) return rules.settings.flashSaleChance;
    // Capped at a full percentage: 95 with a rise of 10 gives 100, not 105.
    return std::min(100, chance + rules.flashSales.increaseProb);
  }
};

void ShowSale(const Context& c, const Call& call) {
  if (!call.player) return call.reply.Error("未登录");
  // `now` is read when the request arrives, not when the writer gets to the job.
  PostItemChange(c.store, c.rules, call,
                 [&c, player = *call.player, now = c.unixNow()](ItemStore& items, Database& db) {
                   const FlashSaleRules& table = c.rules.flashSales;
                   Sale sale = LoadSale(db, player, c.InitChance());
                   // Either interval can hold the sale back, and a time of 0 holds nothing back.
                   // With lastShow 1000000 and an interval of 86400, the wait ends exactly at
                   // 1086400. While waiting there is no roll, so the chance does not rise either.
                   const bool waiting =
                       (sale.lastShow > 0 && now < sale.lastShow + table.showInterval) ||
                       (sale.lastBuy > 0 && now < sale.lastBuy + table.buyInterval);
                   if (!sale.open && !waiting) {
                     std::vector<int> skins = PickSkins(items, c.rules, table.skinCount);
                     // Having no skin left to offer counts as a miss even when the roll hits. With
                     // a start of 10 and a rise of 10, misses lead to 20, 30 and so on, until an
                     // opening sets the chance back to 10.
                     if (Roll() < sale.chance && !skins.empty()) {
                       sale = {true, std::move(skins), c.InitChance(), now, sale.lastBuy};
                     } else {
                       sale.chance = c.NextChance(sale.chance);
                     }
                     StoreSale(db, player, sale);
                   }
                   // An already open sale is returned as it stands, without a new roll or pick.
                   // Times already carries currentProb, so that key is added separately only for
                   // the closed reply.
                   const JObjectPtr reply = sale.open ? Times(sale) : JObject::New();
                   reply->Add("canShow", sale.open);
                   if (!sale.open) reply->Add("currentProb", sale.chance);
                   if (sale.open) reply->Add("skins", SkinList(sale.skins));
                   return reply;
                 });
}

// Changes nothing, and sends the times and the chance even when no sale is open.
void QuerySale(const Context& c, const Call& call) {
  if (!call.player) return call.reply.Error("未登录");
  PostItemChange(c.store, c.rules, call, [&c, player = *call.player](ItemStore&, Database& db) {
    const Sale sale = LoadSale(db, player, c.InitChance());
    const JObjectPtr reply = Times(sale);
    if (sale.open) reply->Add("skins", SkinList(sale.skins));
    return reply;
  });
}

void CloseSale(const Context& c, const Call& call) {
  if (!call.player) return call.reply.Error("未登录");
  PostItemChange(c.store, c.rules, call, [&c, player = *call.player](ItemStore&, Database& db) {
    Sale sale = LoadSale(db, player, c.InitChance());
    // Closing leaves lastBuy alone, so a declined sale starts no buyInterval; the wait since
    // lastShow still applies. Closing twice does no harm.
    if (sale.open) {
      sale.open = false;
      StoreSale(db, player, sale);
    }
    return JObject::New();
  });
}

void GetAdReward(const Context& c, const Call& call) {
  if (!call.player) return call.reply.Error("未登录");
  PostItemChange(c.store, c.rules, call,
                 [&c, player = *call.player, now = c.unixNow()](ItemStore& items, Database& db) {
                   Sale sale = LoadSale(db, player, c.InitChance());
                   // The open flag is what makes the reward single: it is cleared in the same
                   // transaction that adds the skins, so a second request is refused here.
                   if (!sale.open) throw Refused(kNoSale);
                   const JArrayPtr rewards = JArray::New();
                   for (const int skin : sale.skins) {
                     // A skin may have been acquired since the sale was picked. It is then
                     // reported with its present amount and a change of 0 instead of being added
                     // again.
                     const bool owned = items.Owns(skin);
                     const int64_t total = owned ? items.Amount(skin) : items.Add(skin, 1);
                     rewards->Add(ItemObject(skin, total, owned ? 0 : 1));
                   }
                   sale.open = false;
                   sale.lastBuy = now;
                   StoreSale(db, player, sale);
                   const JObjectPtr reply = JObject::New();
                   reply->Add("lastBuyTime", sale.lastBuy);
                   reply->Add("rewards", rewards);
                   return reply;
                 });
}

}  // namespace

void AddFlashSalesService(Services& services, StoreWriter& store, const ItemRules& rules,
                          std::function<int64_t()> unixNow) {
  // The handlers share ownership of one Context, but queued jobs only refer to it, so the handler
  // table must outlive the jobs.
  auto context = std::make_shared<const Context>(Context{store, rules, std::move(unixNow)});
  HandlerTable& sales = services.Service("FlashSales");
  sales.Add("Show", [context](const Call& call) { ShowSale(*context, call); });
  sales.Add("Query", [context](const Call& call) { QuerySale(*context, call); });
  sales.Add("Close", [context](const Call& call) { CloseSale(*context, call); });
  sales.Add("GetAdReward", [context](const Call& call) { GetAdReward(*context, call); });
}

}  // namespace xq::server
