#pragma once

#include <cstdint>
#include <functional>

namespace xq::server {

// Unix seconds of the wall clock; tests set their own to reach a given date and hour.
using WallClock = std::function<int64_t()>;

WallClock SystemWallClock();

// A moment on the calendar of UTC+8, the time zone the day-bound rules go by.
struct ChinaTime {
  int year = 0;
  unsigned month = 0;    // 1 to 12
  unsigned day = 0;      // 1 to 31
  unsigned weekday = 0;  // 0 Sunday to 6 Saturday
  int hour = 0;
  int minute = 0;
  int64_t dayNumber = 0;  // days since 1970-01-01 in UTC+8: one number per calendar day
};

ChinaTime ToChinaTime(int64_t unixSeconds);

}  // namespace xq::server
