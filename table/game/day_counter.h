#pragma once
// A count that starts again each day, kept in the enciphered preferences with the time it last
// started. The day of the stored time is read on the UTC+8 base and compared with today's
// date on the device's own clock, so a device east of UTC+8 restarts a little earlier.

#include <cstdint>
#include <string>

namespace xq {

class DayCounter {
 public:
  // Loads the count (0 when absent) and its start (a stored 0 or none means now).
  DayCounter(std::string countKey, std::string stampKey);

  // The count after the daily restart.
  int Get();
  // Stores the count; a daily restart that falls due discards it.
  void Set(int value);

  int64_t Stamp() const { return stamp_; }

 private:
  void RestartIfDue();
  void Store() const;

  std::string countKey_, stampKey_;
  int64_t stamp_ = 0;
  int count_ = 0;
};

}  // namespace xq
