// The daily count of the ready panel's desk changes: the stored start's UTC+8 day against
// today's date on the device's clock, with the device's zone pinned per case.
#include "table/game/day_counter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/storage/player_prefs_aes.h"
#include "runtime/core/world.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::testing {
namespace {

constexpr const char* kCount = "ShowAdTimes";
constexpr const char* kStamp = "timeStamp";

class DayCounterTest : public ::testing::Test {
 protected:
  void At(int64_t unixSeconds, int utcOffsetHours) {
    w.SetUnixTime(unixSeconds);
    w.world().wallClock().SetUtcOffsetSeconds(utcOffsetHours * 3600);
  }

  xq::test::InstalledTestKeys keys;
  rt::test::World w;
};

TEST_F(DayCounterTest, RestartsWhenTheStartsUtc8DayIsBeforeTodaysLocalDate) {
  struct Case {
    const char* what;
    int64_t started;  // Unix seconds
    int64_t now;
    int deviceOffsetHours;
    bool restarts;
  };
  const Case cases[] = {
      // 2026-12-30 00:00:01 and 23:59:59 at UTC+8.
      {"the same day, first and last second", 1798560001, 1798646399, 8, false},
      // 2026-12-31 23:59:59 and 2027-01-01 00:00:00 at UTC+8.
      {"midnight at the turn of the year", 1798732799, 1798732800, 8, true},
      // Started 2026-12-30 23:30 UTC+8; now 2026-12-30 16:00 on a UTC device.
      {"a device west of UTC+8 still on the start's date", 1798644600, 1798646400, 0, false},
      // Started 2026-12-31 01:00 UTC+8, a date the UTC device has not reached yet.
      {"a start dated after the device's today", 1798650000, 1798653600, 0, false},
      // Started 2026-12-30 23:30 UTC+8; now 2026-12-31 01:30 on a UTC+10 device.
      {"a device east of UTC+8 past its own midnight", 1798644600, 1798646400 + 1800, 10, true},
  };
  for (const Case& c : cases) {
    PlayerPrefsAES::SetLong(kStamp, c.started);
    PlayerPrefsAES::SetInt(kCount, 4);
    At(c.now, c.deviceOffsetHours);
    DayCounter counter(kCount, kStamp);
    EXPECT_EQ(counter.Get(), c.restarts ? 0 : 4) << c.what;
    EXPECT_EQ(counter.Stamp(), c.restarts ? c.now : c.started) << c.what;
    // A restart is stored at once: a counter loaded later sees it too.
    EXPECT_EQ(PlayerPrefsAES::GetInt(kCount, -1), c.restarts ? 0 : 4) << c.what;
  }
}

TEST_F(DayCounterTest, AWriteIsKeptWithinTheDayAndDiscardedByADueRestart) {
  At(1798560001, 8);
  DayCounter counter(kCount, kStamp);  // nothing stored: starts now
  EXPECT_EQ(counter.Stamp(), 1798560001);
  counter.Set(2);
  EXPECT_EQ(DayCounter(kCount, kStamp).Get(), 2);

  At(1798646400, 8);  // the next midnight
  counter.Set(3);
  EXPECT_EQ(counter.Get(), 0);
  EXPECT_EQ(PlayerPrefsAES::GetInt(kCount, -1), 0);
  EXPECT_EQ(PlayerPrefsAES::GetLong(kStamp, -1), 1798646400);
}

TEST_F(DayCounterTest, AStoredZeroStartMeansNow) {
  PlayerPrefsAES::SetLong(kStamp, 0);
  PlayerPrefsAES::SetInt(kCount, 5);
  At(1798732799, 8);
  DayCounter counter(kCount, kStamp);
  EXPECT_EQ(counter.Stamp(), 1798732799);
  EXPECT_EQ(counter.Get(), 5);
}

}  // namespace
}  // namespace xq::testing
