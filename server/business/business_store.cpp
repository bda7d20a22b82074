/*
 * Keeps one player's paid state in a single database row. The constructor makes sure that the row
 * exists, and the reads and updates after it rely on that.
 */
#include "server/business/business_store.h"

#include <algorithm>
#include <string>

namespace xq::server {

int64_t ChinaDay(int64_t unixSeconds) {
  constexpr int64_t kOffset = 8 * 3600;
  constexpr int64_t kDay = 86400;
  const int64_t local = unixSeconds + kOffset;
  // Division truncates towards zero, so times before the local epoch are shifted to round down: -1
  // gives -86400 / 86400 = -1, not 0. A Unix time of 57600 is 86400 locally and gives day 1.
  return local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
}

BusinessStore::BusinessStore(Database& db, int64_t player) : db_(db), player_(player) {
  db_.Prepare("INSERT OR IGNORE INTO player_business (player_id) VALUES (?)")
      .Bind(1, player_)
      .Run();
}

// A column name cannot be bound as a parameter, so it is joined into the SQL; callers pass fixed
// names.
int64_t BusinessStore::Column(const char* column) {
  Statement row =
      db_.Prepare(std::string("SELECT ") + column + " FROM player_business WHERE player_id = ?");
  row.Bind(1, player_);
  row.Step();
  return row.Int(0);
}

int64_t BusinessStore::VipLeft(int64_t now) {
  return std::max<int64_t>(Column("vip_until") - now, 0);
}

void BusinessStore::AddVip(int64_t seconds, int64_t now) {
  // With 300 seconds added at 1200, an end of 1000 becomes 1500 and an end of 1500 becomes 1800.
  db_.Prepare("UPDATE player_business SET vip_until = MAX(vip_until, ?1) + ?2 WHERE player_id = ?3")
      .Bind(1, now)
      .Bind(2, seconds)
      .Bind(3, player_)
      .Run();
}

int64_t BusinessStore::FirstPayTimes() {
  return Column("first_pay_times");
}

void BusinessStore::AddFirstPay(int64_t times) {
  db_.Prepare(
         "UPDATE player_business SET first_pay_times = first_pay_times + ?1 WHERE player_id = ?2")
      .Bind(1, times)
      .Bind(2, player_)
      .Run();
}

bool BusinessStore::ClaimVipDay(int64_t day) {
  if (Column("vip_claim_day") == day) return false;
  db_.Prepare("UPDATE player_business SET vip_claim_day = ?1 WHERE player_id = ?2")
      .Bind(1, day)
      .Bind(2, player_)
      .Run();
  return true;
}

std::optional<int64_t> BusinessStore::SwapSeason(int64_t current) {
  // Read before the UPDATE replaces it; 0 is the column's default and stands for no earlier login.
  const int64_t stored = Column("last_season");
  const std::optional<int64_t> last = stored > 0 ? std::optional<int64_t>(stored) : std::nullopt;
  db_.Prepare("UPDATE player_business SET last_season = ?1 WHERE player_id = ?2")
      .Bind(1, current)
      .Bind(2, player_)
      .Run();
  return last;
}

}  // namespace xq::server
