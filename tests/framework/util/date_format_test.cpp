/*
 * Splits Unix times into calendar fields for a given offset from UTC, then writes such fields
 * through date patterns. Both halves compare against fixed tables, so neither the device clock nor
 * its zone matters.
 */
#include "framework/util/date_format.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(CivilTime, SplitsAUnixTimeOnBothSidesOfUtc) {
  struct Case {
    int64_t unix;
    int offset;
    CivilTime expected;
  };
  // Weekdays count from Sunday as 0, so the epoch, a Thursday, gives 4. Eight hours added to
  // 22:13:20 pass midnight and move both the day and the weekday on, and -1 must borrow back into
  // 1969.
  const Case cases[] = {
      {0, 0, {1970, 1, 1, 0, 0, 0, 4}},
      {1'700'000'000, 0, {2023, 11, 14, 22, 13, 20, 2}},
      {1'700'000'000, 8 * 3600, {2023, 11, 15, 6, 13, 20, 3}},
      {1'700'000'000, -5 * 3600, {2023, 11, 14, 17, 13, 20, 2}},
      {-1, 0, {1969, 12, 31, 23, 59, 59, 3}},
      {951'782'400, 0, {2000, 2, 29, 0, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    const CivilTime t = ToCivilTime(c.unix, c.offset);
    SCOPED_TRACE(c.unix);
    EXPECT_EQ(t.year, c.expected.year);
    EXPECT_EQ(t.month, c.expected.month);
    EXPECT_EQ(t.day, c.expected.day);
    EXPECT_EQ(t.hour, c.expected.hour);
    EXPECT_EQ(t.minute, c.expected.minute);
    EXPECT_EQ(t.second, c.expected.second);
    EXPECT_EQ(t.weekday, c.expected.weekday);
  }
}

TEST(CivilTime, PatternsWriteFieldsQuotesAndLiterals) {
  const CivilTime t{2009, 3, 7, 15, 4, 5, 6};
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2009-03-07 15:04:05"},
      {"yyyy/MM/dd", "2009/03/07"},
      {"mm:ss", "04:05"},
      {"yy M d H:m:s", "09 3 7 15:4:5"},
      {"hh:mm tt", "03:04 PM"},
      {"ddd, MMM d", "Sat, Mar 7"},
      {"dddd MMMM", "Saturday March"},
      {"'at' HH\\h", "at 15h"},
      {"HH:mm:ss.fff", "15:04:05.000"},
  };
  for (const auto& [pattern, expected] : cases) {
    EXPECT_EQ(FormatCivilTime(t, pattern), expected) << pattern;
  }
  // Midnight is hour 12 on the twelve-hour clock, never 0, and a single t writes just the first
  // letter of AM or PM.
  EXPECT_EQ(FormatCivilTime({2009, 3, 7, 0, 30, 0, 6}, "h:mm t"), "12:30 A");
}

}  // namespace
}  // namespace xq
