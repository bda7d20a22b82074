/*
 * Fills the login reply with the player's items, stored progress and pending coins, all read
 * through one ItemStore.
 */
#include "server/items/login_items.h"

#include <string>

#include "server/items/item_store.h"

namespace xq::server {

void AddLoginItems(Database& db, const ItemRules& rules, int64_t player, const JObjectPtr& result) {
  // Must come before the reads below: the constructor pays a new player's starting coins, so they
  // already show in this bag.
  ItemStore items(db, rules, player);
  const JObjectPtr bag = JObject::New();
  for (const HeldItem& held : items.Owned()) {
    const JObjectPtr entry = JObject::New();
    entry->Add("id", held.id);
    entry->Add("amount", held.amount);
    entry->Add("state", held.state);
    bag->Add(std::to_string(held.id), entry);
  }
  result->Set("bag", bag);
  result->Set("endGame", JObject::Parse(items.EndGame()));
  if (const int64_t coins = items.RewardCoin(); coins > 0) result->Add("rewardCoin", coins);
}

}  // namespace xq::server
