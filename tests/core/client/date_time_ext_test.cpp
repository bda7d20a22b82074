/*
 * Checks time helpers that work on a fixed UTC+8 clock: day starts, weekdays and conversions
 * between Unix seconds and wall-clock time, also before 1970. These tests repeat under several TZ
 * settings through DeviceZone, because the results must not depend on the zone of the machine. The
 * division of seconds into larger units involves no clock and runs once.
 */
#include "core/client/date_time_ext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace xq {
namespace {

using namespace std::chrono;
using Unit = DateTimeExt::TimeUnit;

// sys_seconds counts from the Unix epoch in UTC, so the expected values do not pass through the
// device zone.
int64_t Unix(sys_seconds t) {
  return t.time_since_epoch().count();
}

// The device zone must not matter: each check runs under several TZ settings.
class DeviceZone {
 public:
  explicit DeviceZone(const char* zone) {
    // Copied into a string at once, since the pointer from getenv may be invalid after setenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~DeviceZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      // A variable that was not set is removed again, as an empty TZ would not be the same as
      // none.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

constexpr const char* kZones[] = {"UTC", "America/New_York", "Asia/Tokyo"};

TEST(DateTimeExt, DayStartsAreUtcPlus8Midnights) {
  const sys_days day = 2024y / March / 10;
  // The epoch is 08:00 in UTC+8, so its day began 8 * 3600 = 28800 seconds earlier, at -28800. One
  // second before that belongs to the previous day, which began at -28800 - 86400 = -115200.
  struct Case {
    int64_t t;
    int64_t start;
  } cases[] = {
      // 22:13 UTC is 06:13 of the next day in UTC+8: the day began at 16:00 UTC.
      {Unix(day + 22h + 13min), Unix(day + 16h)},
      {Unix(day + 16h), Unix(day + 16h)},
      {Unix(day + 15h + 59min + 59s), Unix(day - days{1} + 16h)},
      {0, -28800},
      {-1, -28800},
      {-28800, -28800},
      {-28801, -115200},
  };
  for (const char* zone : kZones) {
    DeviceZone device(zone);
    for (const Case& c : cases) {
      EXPECT_EQ(DateTimeExt::GetTodayStart(c.t), c.start) << zone << " t=" << c.t;
    }
  }
}

TEST(DateTimeExt, WeekdaysRunFromMonday1ToSunday7OnTheUtcPlus8Clock) {
  const sys_days sunday = 2024y / March / 10;
  struct Case {
    int64_t t;
    int weekday;
  } cases[] = {
      {Unix(sunday + 4h), 7},
      {Unix(sunday + 15h + 59min + 59s), 7},  // 23:59:59 Sunday in UTC+8
      {Unix(sunday + 16h), 1},                // Monday 00:00 in UTC+8
      {Unix(sunday - 8h), 7},                 // Saturday 16:00 UTC, Sunday 00:00 in UTC+8
      {Unix(sunday - 8h - 1s), 6},
      {0, 4},  // the epoch was a Thursday
      {-28801, 3},
  };
  for (const char* zone : kZones) {
    DeviceZone device(zone);
    for (const Case& c : cases) {
      EXPECT_EQ(DateTimeExt::GetDayOfWeek(DateTimeExt::ToDateTime(c.t)), c.weekday)
          << zone << " t=" << c.t;
    }
  }
}

TEST(DateTimeExt, TimeUnitsDivideTowardZero) {
  // The remainder is dropped on both sides of zero: -3599 seconds are 0 hours, not -1, and -61
  // seconds are -1 minute, not -2.
  struct Case {
    int64_t seconds;
    Unit unit;
    int64_t expected;
  } cases[] = {
      {7199, Unit::Hour, 1},   {7200, Unit::Hour, 2}, {-3599, Unit::Hour, 0},
      {-61, Unit::Minute, -1}, {59, Unit::Minute, 0}, {-42, Unit::Second, -42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeExt::GetTimeFormat(c.seconds, c.unit), c.expected)
        << c.seconds << " in unit " << static_cast<int>(c.unit);
  }
}

TEST(DateTimeExt, ConversionsRoundTripAndShowTheUtcPlus8WallClock) {
  for (const char* zone : kZones) {
    DeviceZone device(zone);
    // The values lie around the epoch and around UTC+8 midnights, such as 57599 and 57600 (16:00
    // UTC). The last two reach from the start of 1900 to the last second of 9999 in UTC, which is
    // already the year 10000 in UTC+8.
    for (int64_t t : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{-28800}, int64_t{-28801},
                      int64_t{57599}, int64_t{57600}, int64_t{1'700'000'000},
                      int64_t{-2'208'988'800}, int64_t{253'402'300'799}}) {
      EXPECT_EQ(DateTimeExt::ToTimeStamp(DateTimeExt::ToDateTime(t)), t) << zone << " t=" << t;
    }
    // 2024-03-10 22:13 UTC reads 2024-03-11 06:13 on the UTC+8 wall clock.
    const sys_days day = 2024y / March / 10;
    const DateTimeExt::DateTime wall = DateTimeExt::ToDateTime(Unix(day + 22h + 13min));
    EXPECT_EQ(wall, local_days{2024y / March / 11} + 6h + 13min) << zone;
  }
}

}  // namespace
}  // namespace xq
