#pragma once

#include <cstdint>
#include <optional>

#include "server/store/database.h"

namespace xq::server {

// The UTC+8 calendar day of a Unix time: the day once-a-day rules count by.
int64_t ChinaDay(int64_t unixSeconds);

// One player's row of the paid state. Each call runs inside the caller's transaction, on the
// writer thread; the row is made on first use.
class BusinessStore {
 public:
  BusinessStore(Database& db, int64_t player);

  // Seconds of VIP left at `now`, never below 0.
  int64_t VipLeft(int64_t now);
  // Adds to what is left, or starts from `now` when nothing is.
  void AddVip(int64_t seconds, int64_t now);
  int64_t FirstPayTimes();
  void AddFirstPay(int64_t times);
  // Marks `day` as claimed; false when it already was.
  bool ClaimVipDay(int64_t day);
  // The season stored at the previous login (none for a first one); `current` is stored.
  std::optional<int64_t> SwapSeason(int64_t current);

 private:
  int64_t Column(const char* column);

  Database& db_;
  int64_t player_;
};

}  // namespace xq::server
