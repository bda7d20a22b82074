/*
 * Handles the player's reward claims and the upload of his own data. Each handler checks its
 * parameters, then posts a closure that works on the ItemStore or, for the location, on the
 * database directly. Reward sizes come from the rules, except for two advert rewards where the
 * client names an amount up to a cap. AddPlayerDataService registers the handlers under "User".
 */
#include "server/items/player_data_service.h"

#include <charconv>

#include "framework/json/utf8.h"
#include "server/items/item_jobs.h"

namespace xq::server {
namespace {

constexpr int64_t kMaxLevel = 10000;
constexpr int kMaxChapters = 1000;
// Counted in decoded characters, not bytes.
constexpr size_t kMaxLocalChars = 64;

// Pays `amount` of the item and answers with its item object.
void Pay(StoreWriter& store, const ItemRules& rules, const Call& call, int item, int64_t amount) {
  PostItemChange(store, rules, call, [item, amount](ItemStore& items, Database&) {
    return ItemObject(item, items.Add(item, amount), amount);
  });
}

void AddAdReward(HandlerTable& user, const char* method, ItemKind kind, StoreWriter& store,
                 const ItemRules& rules) {
  user.Add(method, [&store, &rules, kind](const Call& call) {
    // The client names the amount, so the cap from the settings is what limits one call; the lower
    // bound of 1 keeps the reward from taking items away.
    const int64_t amount = BoundedParam(call.params, "amount", 1, rules.settings.adRewardCap);
    Pay(store, rules, call, rules.ItemOf(kind), amount);
  });
}

void AdBamboo(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const int bamboo = rules.ItemOf(ItemKind::Bamboo);
  PostItemChange(store, rules, call, [bamboo, &rules](ItemStore& items, Database&) {
    // Answers with the bare new total, not with an item object as the other rewards do.
    return JToken::Create(items.Add(bamboo, rules.settings.adBamboo));
  });
}

void LocalGameReward(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const std::string key = call.params.String("key");
  // The client sends only a key and the coins come from the settings, so it cannot choose the
  // amount. An unknown key is a bad parameter.
  const auto reward = rules.settings.localGameRewards.find(key);
  if (reward == rules.settings.localGameRewards.end()) throw ParamError("key");
  Pay(store, rules, call, rules.ItemOf(ItemKind::Coin), reward->second);
}

void ReviewReward(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const int coin = rules.ItemOf(ItemKind::Coin);
  PostItemChange(store, rules, call, [coin, &rules](ItemStore& items, Database&) {
    // The claim comes before the payment, so a repeated request throws here and no coins are
    // added.
    if (!items.ClaimOnce("review_rewarded")) throw Refused("已领取过好评奖励");
    return ItemObject(coin, items.Add(coin, rules.reviewReward), rules.reviewReward);
  });
}

// Accepts just the plain decimal form, so one chapter cannot appear under two keys. "12a" fails
// because parsing stops before the end, an empty key because nothing is parsed, and a number too
// large for int by its error code. "007" parses to 7, but 7 prints as "7", which differs from the
// key.
bool IsChapterNumber(const std::string& key) {
  int chapter = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), chapter);
  return error == std::errc() && end == key.data() + key.size() && chapter >= 0 &&
         std::to_string(chapter) == key;
}

// {chapter number: level} with whole levels from 0 to 10000, else a bad parameter.
JObjectPtr CheckedEndGame(const Params& params) {
  const Params info = params.Object("info");
  const JObjectPtr progress = info.Raw();
  // The count is checked before the loop, so an oversized object is refused without looking at its
  // entries.
  if (!progress || progress->Count() > kMaxChapters) throw ParamError("info");
  const JObjectPtr stored = JObject::New();
  for (const auto& [chapter, level] : *progress) {
    if (!IsChapterNumber(chapter)) throw ParamError("info");
    // The object is rebuilt from checked entries, so the stored text holds nothing that was not
    // validated.
    stored->Add(chapter, BoundedParam(info, chapter, 0, kMaxLevel));
  }
  return stored;
}

void UploadEndGame(StoreWriter& store, const ItemRules& rules, const Call& call) {
  // The text is made before the job is posted, so a bad upload throws here. It replaces the stored
  // progress as a whole; chapters absent from the upload are not kept.
  const std::string text = CheckedEndGame(call.params)->ToString();
  PostItemChange(store, rules, call, [text](ItemStore& items, Database&) {
    items.SetEndGame(text);
    return JObject::New();
  });
}

void UploadLocal(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const std::string local = call.params.String("local");
  // The validity test stands first so that only well-formed text is decoded and counted. An empty
  // text is accepted.
  if (!utf8::IsValid(local) || utf8::DecodeText(local).size() > kMaxLocalChars)
    throw ParamError("local");
  PostItemChange(store, rules, call, [local, player = *call.player](ItemStore&, Database& db) {
    db.Prepare("UPDATE players SET location = ?1 WHERE id = ?2")
        .Bind(1, local)
        .Bind(2, player)
        .Run();
    return JObject::New();
  });
}

void ClearRewardCoin(StoreWriter& store, const ItemRules& rules, const Call& call) {
  PostItemChange(store, rules, call, [](ItemStore& items, Database&) {
    items.ClearRewardCoin();
    return JObject::New();
  });
}

}  // namespace

void AddPlayerDataService(Services& services, StoreWriter& store, const ItemRules& rules) {
  HandlerTable& user = services.Service("User");
  AddAdReward(user, "GetAdCoinReward", ItemKind::Coin, store, rules);
  AddAdReward(user, "GetAdBambooReward", ItemKind::Bamboo, store, rules);
  // Wraps a plain function as a handler. The function pointer is copied, while the store and the
  // rules are kept by reference and must outlive the table.
  const auto add = [&](HandlerTable& table, const char* method,
                       void (*handler)(StoreWriter&, const ItemRules&, const Call&)) {
    table.Add(method, [&store, &rules, handler](const Call& call) { handler(store, rules, call); });
  };
  add(user, "GetAdBamboo", AdBamboo);
  add(user, "LocalGameReward", LocalGameReward);
  add(user, "ReviewReward", ReviewReward);
  add(user, "UploadEndGame", UploadEndGame);
  add(user, "UploadLocal", UploadLocal);
  add(user, "ClearRewardCoin", ClearRewardCoin);
}

}  // namespace xq::server
