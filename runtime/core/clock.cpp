/*
 * Keeps Unix time as a tick base plus the seconds elapsed since, and serves the running world's
 * clock through free functions. SetUnixTime starts a new base, Advance adds to the elapsed part,
 * and ticks() joins the two.
 */
#include "runtime/core/clock.h"

#include <cmath>

#include "runtime/core/world.h"

namespace rt {

WallClock::WallClock(double unixTime, int utcOffsetSeconds) : utcOffsetSeconds_(utcOffsetSeconds) {
  SetUnixTime(unixTime);
}

void WallClock::Advance(double dt) {
  // Zero and negative steps are ignored, so Advance cannot move the clock back.
  if (dt > 0) elapsed_ += dt;
}

int64_t WallClock::ticks() const {
  return baseTicks_ + std::llround(elapsed_ * kTicksPerSecond);
}

void WallClock::SetUnixTime(double unixTime) {
  // Whole seconds and the fraction apart: their product would lose ticks in a double.
  const double seconds = std::floor(unixTime);
  // Flooring keeps the fraction non-negative before 1970 too: -1.25 splits into -2 and 0.75,
  // giving -12,500,000 ticks.
  baseTicks_ = static_cast<int64_t>(seconds) * kTicksPerSecond +
               std::llround((unixTime - seconds) * kTicksPerSecond);
  elapsed_ = 0;
}

namespace Clock {

namespace {
const WallClock& Wall() {
  return World::Get().wallClock();
}
int64_t FloorDiv(int64_t a, int64_t b) {
  // Integer division truncates toward zero, so an inexact negative quotient is lowered by one:
  // -15,000,000 ticks become second -2, not -1.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

double UnixTime() {
  return Wall().unixTime();
}
int64_t UnixSeconds() {
  return FloorDiv(Wall().ticks(), WallClock::kTicksPerSecond);
}
int64_t UnixMilliseconds() {
  return FloorDiv(Wall().ticks(), WallClock::kTicksPerSecond / 1000);
}
int UtcOffsetSeconds() {
  return Wall().utcOffsetSeconds();
}
int64_t Ticks() {
  return Wall().ticks();
}

}  // namespace Clock
}  // namespace rt
