/*
 * Turns a configuration value into a weekly window and tests moments against it. From checks the
 * value and expands the day pair into the list weekDays; IsShow takes the clock's time through
 * LocalDayAndHour to IsShowAt. Only weekDays decides the day there, so changing StartDay or EndDay
 * afterwards has no effect.
 */
#include "platform/ads/ad_show_time.h"

#include <algorithm>

#include "runtime/core/clock.h"

namespace xq {
namespace {

// A whole number: 18.5 is not an hour.
std::optional<int> WholeNumber(const JTokenPtr& token) {
  const auto whole = token->GetInt();
  const auto exact = token->GetDouble();
  if (!whole || !exact || *exact != static_cast<double>(*whole)) return std::nullopt;
  return whole;
}

std::optional<std::pair<int, int>> IntPair(const JTokenPtr& token) {
  const JArrayPtr pair = token->GetArray();
  if (!pair || pair->Count() != 2) return std::nullopt;
  const auto first = WholeNumber(pair[0]), second = WholeNumber(pair[1]);
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

// Rounds down, where C++ division rounds towards zero: FloorDiv(-1, 86400) is -1, not 0. Times
// before 1970 need this.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

std::optional<AdShowTime> AdShowTime::From(const JTokenPtr& value) {
  const JArrayPtr parts = value ? value->GetArray() : nullptr;
  if (!parts || parts->Count() != 2) return std::nullopt;
  const auto days = IntPair(parts[0]), hours = IntPair(parts[1]);
  if (!days || !hours) return std::nullopt;
  const auto isDay = [](int day) { return day >= 0 && day <= 6; };
  if (!isDay(days->first) || !isDay(days->second)) return std::nullopt;

  AdShowTime window;
  window.StartDay = days->first;
  window.EndDay = days->second;
  window.StartHour = hours->first;
  window.EndHour = hours->second;
  // The range check above makes the search succeed for both days.
  const auto position = [](int day) {
    return static_cast<size_t>(std::find(allWeekDays.begin(), allWeekDays.end(), day) -
                               allWeekDays.begin());
  };
  const size_t s = position(window.StartDay), e = position(window.EndDay);
  // [6, 1] gives positions 5 and 0, so the window wraps: Monday up to Monday, then Saturday and
  // Sunday, {1, 6, 0}. [5, 0] gives 4 and 6 and needs no wrap.
  if (e < s) {
    window.weekDays.assign(allWeekDays.begin(),
                           allWeekDays.begin() + static_cast<ptrdiff_t>(e) + 1);
    window.weekDays.insert(window.weekDays.end(), allWeekDays.begin() + static_cast<ptrdiff_t>(s),
                           allWeekDays.end());
  } else {
    window.weekDays.assign(allWeekDays.begin() + static_cast<ptrdiff_t>(s),
                           allWeekDays.begin() + static_cast<ptrdiff_t>(e) + 1);
  }
  return window;
}

bool AdShowTime::IsShowAt(int weekDay, int hour) const {
  const bool quietDay = std::find(weekDays.begin(), weekDays.end(), weekDay) != weekDays.end();
  // With hours [8, 20] a listed day is quiet from 8:00 to 19:59.
  return !(quietDay && StartHour <= hour && hour < EndHour);
}

bool AdShowTime::IsShow() const {
  const auto [day, hour] = LocalDayAndHour(rt::Clock::UnixSeconds(), rt::Clock::UtcOffsetSeconds());
  return IsShowAt(day, hour);
}

std::pair<int, int> AdShowTime::LocalDayAndHour(int64_t unixSeconds, int utcOffsetSeconds) {
  const int64_t local = unixSeconds + utcOffsetSeconds;
  const int64_t days = FloorDiv(local, 86400);
  const int hour = static_cast<int>((local - days * 86400) / 3600);
  // Day 0 gives 4. The + 7 keeps the sum positive: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
  const int weekDay = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return {weekDay, hour};
}

}  // namespace xq
