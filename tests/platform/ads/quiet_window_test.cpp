/*
 * Checks the weekly window in which house adverts are hidden: reading it from a JSON day pair and
 * hour pair, asking it about a day and hour, and turning a Unix time plus offset into that local
 * day and hour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_show_time.h"

namespace xq {
namespace {

// Unscoped, so the names convert to the plain ints of the JSON pairs: Sun is 0 and Sat is 6.
enum Day { Sun, Mon, Tue, Wed, Thu, Fri, Sat };

struct Moment {
  int day, hour;
  bool shown;
};

// The day pair includes both ends and may wrap past Saturday, while the hour pair leaves out its
// end: [9,18] still hides hour 17 but shows at 18.
TEST(QuietWindow, HidesHouseAdvertsOnItsDaysAndHoursOnly) {
  const struct {
    const char* window;
    std::vector<Moment> moments;
  } cases[] = {
      {"[[1,5],[9,18]]",
       {{Mon, 9, false}, {Fri, 17, false}, {Mon, 18, true}, {Sat, 10, true}, {Mon, 8, true}}},
      {"[[6,1],[0,24]]",
       {{Sat, 0, false}, {Sun, 12, false}, {Mon, 23, false}, {Tue, 0, true}, {Fri, 23, true}}},
      {"[[3,3],[20,22]]",
       {{Wed, 20, false}, {Wed, 21, false}, {Wed, 22, true}, {Wed, 19, true}, {Thu, 20, true}}},
      {"[[0,2],[8,12]]",
       {{Sun, 8, false}, {Mon, 11, false}, {Tue, 8, false}, {Tue, 12, true}, {Wed, 9, true}}},
  };
  for (const auto& c : cases) {
    const auto window = AdShowTime::From(JArray::Parse(c.window));
    ASSERT_TRUE(window) << c.window;
    for (const Moment& m : c.moments) {
      EXPECT_EQ(window->IsShowAt(m.day, m.hour), m.shown)
          << c.window << " day " << m.day << " hour " << m.hour;
    }
  }
  EXPECT_EQ(AdShowTime::From(JArray::Parse("[[6,1],[0,24]]"))->weekDays,
            (std::vector<int>{1, 6, 0}));
}

TEST(QuietWindow, AValueThatIsNotTwoPairsOfWholeDaysAndHoursIsNoWindow) {
  for (const char* bad :
       {"[]", "[[1,5]]", "[[1,5],[9]]", "[[1,7],[9,18]]", "[[-1,5],[9,18]]", "[[1,5],[9,18.5]]",
        "[[\"1\",5],[9,18]]", "[1,5,9,18]", "[[1,5],[9,18],[1,2]]"}) {
    EXPECT_FALSE(AdShowTime::From(JArray::Parse(bad))) << bad;
  }
  // A JSON string is refused even though its text would parse as a good window.
  EXPECT_FALSE(AdShowTime::From(JToken::Create(std::string("[[1,5],[9,18]]"))));
}

// Division must round down, not toward zero: -3600 s lies in day -1, a Wednesday at 23, where
// truncation would land on Thursday.
TEST(QuietWindow, TheLocalDayAndHourFollowTheOffset) {
  const int64_t mondayMidnightUtc = 1798416000;  // 2026-12-28
  const struct {
    int64_t at;
    int offset;
    std::pair<int, int> local;
  } cases[] = {
      {mondayMidnightUtc, 0, {Mon, 0}},
      {mondayMidnightUtc + 9 * 3600, 0, {Mon, 9}},
      {mondayMidnightUtc, 8 * 3600, {Mon, 8}},
      {mondayMidnightUtc, -3600, {Sun, 23}},
      {mondayMidnightUtc + 6 * 86400 + 23 * 3600, 3600, {Mon, 0}},
      {-3600, 0, {Wed, 23}},  // before 1970-01-01, a Thursday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdShowTime::LocalDayAndHour(c.at, c.offset), c.local) << c.at << " " << c.offset;
  }
}

}  // namespace
}  // namespace xq
