#pragma once

#include <cstdint>

#include "server/store/database.h"

namespace xq::server {

// Players' coin balances as the desks change them. Inside the caller's transaction, on the
// writer thread; a player without a row holds 0.
class CoinBalances {
 public:
  explicit CoinBalances(Database& db) : db_(db) {}

  int64_t Get(int64_t player);
  // Adds `change` (negative: takes), never below 0; the balance afterwards.
  int64_t Change(int64_t player, int64_t change);

 private:
  Database& db_;
};

}  // namespace xq::server
