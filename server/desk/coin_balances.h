#pragma once

#include <cstdint>

#include "server/items/item_rules.h"
#include "server/store/database.h"

namespace xq::server {

// Players' coins (the catalogue's coin item) as the desks change them. Inside the caller's
// transaction, on the writer thread; a player seen for the first time gets the starting coins.
class CoinBalances {
 public:
  CoinBalances(Database& db, const ItemRules& items) : db_(db), items_(items) {}

  int64_t Get(int64_t player);
  // Adds `change` (negative: takes), never below 0; the balance afterwards.
  int64_t Change(int64_t player, int64_t change);

 private:
  Database& db_;
  const ItemRules& items_;
};

}  // namespace xq::server
