/*
 * Checks how durations and instants turn into text. The text choosers return a table key with a
 * count, so they are tested without any language table, while the clock and zone functions need a
 * test world to read from.
 */
#include "framework/util/time_util.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_world.h"

namespace xq {
namespace {

constexpr int64_t kDay = 86400;

TEST(TimeUtil, TimeSpanPicksTheTextByHowLongAgo) {
  // Each pair sits on either side of a change of unit. Counts are cut, so 3599 seconds are 59
  // minutes, and a negative age is held at 0.
  const std::pair<int64_t, CountedText> cases[] = {
      {-30, {"TimeSpan_Second", 0}},         {0, {"TimeSpan_Second", 0}},
      {59, {"TimeSpan_Second", 59}},         {60, {"TimeSpan_Min", 1}},
      {3599, {"TimeSpan_Min", 59}},          {3600, {"TimeSpan_Hour", 1}},
      {kDay - 1, {"TimeSpan_Hour", 23}},     {kDay, {"TimeSpan_Day", 1}},
      {30 * kDay - 1, {"TimeSpan_Day", 29}}, {30 * kDay, {"TimeSpan_Long", std::nullopt}},
  };
  for (const auto& [elapsed, expected] : cases) {
    EXPECT_EQ(TimeSpanText(elapsed), expected) << elapsed;
  }
}

// Same limits as above but with its own keys. From 30 days on the text carries no number, which
// nullopt marks as different from a count of 0.
TEST(TimeUtil, StallTimeSpanPicksTheTextByLength) {
  const std::pair<int64_t, CountedText> cases[] = {
      {59, {"UI_TIMEUTIL_STALLTIMESPAN", 59}},
      {60, {"UI_TIMEUTIL_STALLTIMESPAN_1", 1}},
      {3600, {"UI_TIMEUTIL_STALLTIMESPAN_2", 1}},
      {kDay, {"UI_TIMEUTIL_STALLTIMESPAN_3", 1}},
      {30 * kDay - 1, {"UI_TIMEUTIL_STALLTIMESPAN_3", 29}},
      {30 * kDay, {"UI_TIMEUTIL_STALLTIMESPAN_4", std::nullopt}},
  };
  for (const auto& [seconds, expected] : cases) {
    EXPECT_EQ(StallTimeSpanText(seconds), expected) << seconds;
  }
}

// Minutes are not carried into hours: 3725 seconds are 62 * 60 + 5 and give 62:05. They may grow
// past two digits, and negative input is shown as zero.
TEST(TimeUtil, FormatTimeMinWritesClockStyleDurations) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00"},    {59, "00:59"},   {309, "05:09"},   {3599, "59:59"},
      {3600, "60:00"}, {3725, "62:05"}, {6009, "100:09"}, {-5, "00:00"},
  };
  for (const auto& [seconds, expected] : cases) {
    EXPECT_EQ(TimeUtil::FormatTimeMin(seconds), expected) << seconds;
  }
}

TEST(TimeUtil, FormatTimeAndZoneFollowTheDeviceClock) {
  struct Case {
    int offsetHours;
    const char* full;
    int zone;
  };
  const Case cases[] = {{8, "2023-11-15 06:13:20", 8}, {-5, "2023-11-14 17:13:20", -5}};
  // A new world for each case brings its own clock and offset. The empty pattern must give the
  // same full form as no pattern, and mm:ss is equal in both cases because whole hours do not move
  // the minutes.
  for (const Case& c : cases) {
    rt::test::World w({.unixTime = 1'700'000'000, .utcOffsetHours = c.offsetHours});
    EXPECT_EQ(TimeUtil::Timestamp(), 1'700'000'000);
    EXPECT_EQ(TimeUtil::FormatTime(1'700'000'000), c.full);
    EXPECT_EQ(TimeUtil::FormatTime(1'700'000'000, ""), c.full);
    EXPECT_EQ(TimeUtil::FormatTime(1'700'000'000, "mm:ss"), "13:20");
    EXPECT_EQ(TimeUtil::LocalZone(), c.zone);
  }
}

// The offset is set in seconds because the world option takes whole hours. 19800 / 3600 is 5.5 and
// gives 5; -12600 / 3600 is -3.5 and gives -3, not -4.
TEST(TimeUtil, LocalZoneCutsHalfHoursTowardZero) {
  for (const auto& [offsetSeconds, zone] : {std::pair{19800, 5}, std::pair{-12600, -3}}) {
    rt::test::World w;
    w.world().wallClock().SetUtcOffsetSeconds(offsetSeconds);
    EXPECT_EQ(TimeUtil::LocalZone(), zone);
  }
}

}  // namespace
}  // namespace xq
