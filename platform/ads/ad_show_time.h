#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {

// The weekly quiet window of house adverts, from the configuration's "AdHideTime":
// [[StartDay, EndDay], [StartHour, EndHour]], days numbered from Sunday 0 to Saturday 6. The
// window's days run in the week order Monday first and may wrap past Sunday; its hours are
// StartHour <= h < EndHour of each of those days, in the device's local time.
class AdShowTime {
 public:
  static constexpr std::array<int, 7> allWeekDays = {1, 2, 3, 4, 5, 6, 0};

  // Nothing for a value that is not two pairs of integers, or names a day outside 0..6.
  static std::optional<AdShowTime> From(const JTokenPtr& value);

  // False inside the window, at the running world's local time.
  bool IsShow() const;
  bool IsShowAt(int weekDay, int hour) const;
  // The local weekday (Sunday 0) and hour of a moment.
  static std::pair<int, int> LocalDayAndHour(int64_t unixSeconds, int utcOffsetSeconds);

  int StartDay = 0, EndDay = 0, StartHour = 0, EndHour = 0;
  std::vector<int> weekDays;
};

}  // namespace xq
