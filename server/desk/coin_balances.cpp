#include "server/desk/coin_balances.h"

#include <algorithm>

namespace xq::server {

int64_t CoinBalances::Get(int64_t player) {
  Statement query = db_.Prepare("SELECT coins FROM desk_coins WHERE player_id = ?1");
  query.Bind(1, player);
  return query.Step() ? query.Int(0) : 0;
}

int64_t CoinBalances::Change(int64_t player, int64_t change) {
  const int64_t after = std::max<int64_t>(0, Get(player) + change);
  db_.Prepare(
         "INSERT INTO desk_coins (player_id, coins) VALUES (?1, ?2) "
         "ON CONFLICT (player_id) DO UPDATE SET coins = excluded.coins")
      .Bind(1, player)
      .Bind(2, after)
      .Run();
  return after;
}

}  // namespace xq::server
