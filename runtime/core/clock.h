#pragma once
// The wall clock: Unix time and the local offset from UTC. It is virtual: the world moves it
// on with each frame's unscaled time, and a backend or test sets it. It counts in
// 100-nanosecond ticks so that spans measured on it keep their resolution.

#include <cstdint>

namespace rt {

class WallClock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;

  WallClock(double unixTime, int utcOffsetSeconds);

  void Advance(double dt);
  void SetUnixTime(double unixTime);
  void SetUtcOffsetSeconds(int seconds) { utcOffsetSeconds_ = seconds; }

  int64_t ticks() const;
  double unixTime() const { return static_cast<double>(ticks()) / kTicksPerSecond; }
  int utcOffsetSeconds() const { return utcOffsetSeconds_; }

 private:
  int64_t baseTicks_ = 0;  // when the clock was last set
  double elapsed_ = 0;     // seconds since then; rounded only when read, so frames add up
  int utcOffsetSeconds_;
};

// The running world's wall clock (throws std::logic_error when no world runs).
namespace Clock {
double UnixTime();      // seconds since 1970-01-01 UTC, with fractions
int64_t UnixSeconds();  // whole seconds, rounded down
int64_t UnixMilliseconds();
int UtcOffsetSeconds();  // local time minus UTC
// 100-nanosecond ticks since 1970-01-01 UTC.
int64_t Ticks();
}  // namespace Clock

}  // namespace rt
