/*
 * Reads the system clock as Unix seconds and splits such a moment into calendar fields by shifting
 * it eight hours and then treating the result as if it were UTC.
 */
#include "server/wall_clock.h"

#include <chrono>

namespace xq::server {
namespace {

constexpr int64_t kOffsetSeconds = 8 * 3600;
constexpr int64_t kDaySeconds = 86400;

// Rounds down where `/` rounds toward zero: -1 by 86400 gives -1, not 0, so secondOfDay stays
// within 0 to 86399 before 1970 too.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

WallClock SystemWallClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

ChinaTime ToChinaTime(int64_t unixSeconds) {
  // For example, 57600 becomes 86400: day 1, 00:00 on 2 January 1970.
  const int64_t local = unixSeconds + kOffsetSeconds;
  const int64_t days = FloorDiv(local, kDaySeconds);
  const int64_t secondOfDay = local - days * kDaySeconds;
  const std::chrono::sys_days date{std::chrono::days(days)};
  const std::chrono::year_month_day ymd(date);
  ChinaTime time;
  time.year = static_cast<int>(ymd.year());
  time.month = static_cast<unsigned>(ymd.month());
  time.day = static_cast<unsigned>(ymd.day());
  time.weekday = std::chrono::weekday(date).c_encoding();
  time.hour = static_cast<int>(secondOfDay / 3600);
  time.minute = static_cast<int>(secondOfDay % 3600 / 60);
  time.dayNumber = days;
  return time;
}

}  // namespace xq::server
