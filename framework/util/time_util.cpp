/*
 * Turns times and durations into player texts in two steps: a function that knows neither clock
 * nor language picks a key and a count, then Localize looks the text up. The TimeUtil methods add
 * the device clock and zone where needed, and dates go through the calendar formatter instead.
 */
#include "framework/util/time_util.h"

#include <algorithm>
#include <cstdio>

#include "framework/localization/localized_util.h"
#include "framework/util/date_format.h"
#include "runtime/core/clock.h"

namespace xq {

namespace {

constexpr int64_t kMinute = 60, kHour = 3600, kDay = 86400;
// Spans of 30 days and more read as "long ago".
constexpr int64_t kLongSpan = 30 * kDay;

std::string Localize(const CountedText& text) {
  // The test is whether a count exists, so a count of zero is still passed on.
  return text.count ? LocalizedUtil::t(text.key, *text.count) : LocalizedUtil::t(text.key);
}

std::string TwoDigits(int64_t n) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(n));
  return digits;
}

}  // namespace

// Each test relies on the ones before it, and counts are cut down: 7300 seconds give 7300 / 3600 =
// 2 hours. A time in the future counts as 0 seconds.
CountedText TimeSpanText(int64_t elapsed) {
  if (elapsed < kMinute) return {"TimeSpan_Second", std::max<int64_t>(0, elapsed)};
  if (elapsed < kHour) return {"TimeSpan_Min", elapsed / kMinute};
  if (elapsed < kDay) return {"TimeSpan_Hour", elapsed / kHour};
  if (elapsed >= kLongSpan) return {"TimeSpan_Long", std::nullopt};
  return {"TimeSpan_Day", elapsed / kDay};
}

CountedText StallTimeSpanText(int64_t seconds) {
  if (seconds < kMinute) return {"UI_TIMEUTIL_STALLTIMESPAN", seconds};
  if (seconds < kHour) return {"UI_TIMEUTIL_STALLTIMESPAN_1", seconds / kMinute};
  if (seconds < kDay) return {"UI_TIMEUTIL_STALLTIMESPAN_2", seconds / kHour};
  // Exactly 30 days, 2592000 seconds, already takes the text without a number.
  if (seconds >= kLongSpan) return {"UI_TIMEUTIL_STALLTIMESPAN_4", std::nullopt};
  return {"UI_TIMEUTIL_STALLTIMESPAN_3", seconds / kDay};
}

int64_t TimeUtil::Timestamp() {
  return rt::Clock::UnixSeconds();
}

int TimeUtil::LocalZone() {
  return rt::Clock::UtcOffsetSeconds() / 3600;
}

std::string TimeUtil::TimeSpan(int64_t timeData) {
  return Localize(TimeSpanText(Timestamp() - timeData));
}

std::string TimeUtil::StallTimeSpan(int64_t timeData) {
  return Localize(StallTimeSpanText(timeData));
}

std::string TimeUtil::FormatTime(int64_t timestamp, std::string_view format) {
  // The offset is used in seconds, not as LocalZone's whole hours, so half-hour zones keep their
  // minutes.
  const CivilTime local = ToCivilTime(timestamp, rt::Clock::UtcOffsetSeconds());
  return FormatCivilTime(local, format.empty() ? kDefaultFormat : format);
}

std::string TimeUtil::FormatTimeMin(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  return TwoDigits(seconds / kMinute) + ":" + TwoDigits(seconds % kMinute);
}

}  // namespace xq
