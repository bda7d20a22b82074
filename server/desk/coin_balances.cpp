#include "server/desk/coin_balances.h"

#include <algorithm>

#include "server/items/item_store.h"

namespace xq::server {

int64_t CoinBalances::Get(int64_t player) {
  return ItemStore(db_, items_, player).Amount(items_.ItemOf(ItemKind::Coin));
}

int64_t CoinBalances::Change(int64_t player, int64_t change) {
  ItemStore store(db_, items_, player);
  const int coin = items_.ItemOf(ItemKind::Coin);
  // A loss takes at most what the player holds.
  return store.Add(coin, std::max(change, -store.Amount(coin)));
}

}  // namespace xq::server
