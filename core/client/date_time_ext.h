#pragma once
// Date arithmetic on the fixed UTC+8 base in which the server counts its days and weekdays,
// whatever the device's time zone: a date-time is the UTC+8 wall clock in whole seconds.
// Only plain arithmetic is used, never the C library's local time or the TZ variable.

#include <chrono>
#include <cstdint>

namespace xq {

class DateTimeExt {
 public:
  DateTimeExt() = delete;

  using DateTime = std::chrono::local_seconds;
  enum class TimeUnit { Second = 0, Minute = 1, Hour = 2 };

  // The Unix epoch on the UTC+8 wall clock: 1970-01-01 08:00:00.
  static constexpr DateTime BaseDataTime = DateTime{std::chrono::hours{8}};

  static DateTime ToDateTime(int64_t timeStamp) {
    return BaseDataTime + std::chrono::seconds{timeStamp};
  }
  static int64_t ToTimeStamp(DateTime dateTime) { return (dateTime - BaseDataTime).count(); }
  // Monday 1 to Sunday 7.
  static int GetDayOfWeek(DateTime dateTime);
  // The Unix time of 00:00 UTC+8 of the day that holds `timestamp` (at or before it, also
  // for times before the epoch).
  static int64_t GetTodayStart(int64_t timestamp);
  // The seconds in whole units, divided toward zero.
  static int64_t GetTimeFormat(int64_t seconds, TimeUnit unit);
};

}  // namespace xq
