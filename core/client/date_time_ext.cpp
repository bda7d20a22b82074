/*
 * Computes weekdays, day starts and whole time units with chrono arithmetic on the shifted wall
 * clock.
 */
#include "core/client/date_time_ext.h"

namespace xq {

int DateTimeExt::GetDayOfWeek(DateTime dateTime) {
  return static_cast<int>(
      std::chrono::weekday{std::chrono::floor<std::chrono::days>(dateTime)}.iso_encoding());
}

int64_t DateTimeExt::GetTodayStart(int64_t timestamp) {
  // Timestamp 0 is 08:00 on the wall clock, floors to 00:00 and converts back to -28800.
  return ToTimeStamp(std::chrono::floor<std::chrono::days>(ToDateTime(timestamp)));
}

int64_t DateTimeExt::GetTimeFormat(int64_t seconds, TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Hour:
      return seconds / 3600;
    case TimeUnit::Minute:
      return seconds / 60;
    case TimeUnit::Second:
      break;
  }
  return seconds;
}

}  // namespace xq
