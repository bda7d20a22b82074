/*
 * Advances the scaled and unscaled clocks by one frame step and turns scaled time into a number of
 * fixed steps. Advance fills the accumulator that TakeFixedSteps drains, so it has to run first in
 * a frame. The Time functions forward to the running world's clock.
 */
#include "runtime/core/time.h"

#include "runtime/core/world.h"

namespace rt {

FrameClock::FrameClock() : start_(std::chrono::steady_clock::now()) {}

void FrameClock::Advance(double dt) {
  if (!(dt > 0)) dt = 0;  // also turns NaN into a still frame
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  // The scale is read only here, so a change made during a frame counts from the next Advance. At
  // scale 0 the fixed steps stop gaining time too.
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  ++frameCount_;
}

double FrameClock::realtimeSinceStartup() const {
  if (realtime_) return realtime_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

int FrameClock::TakeFixedSteps() {
  // A long stall must not turn into a burst of physics steps.
  constexpr int kMaxStepsPerFrame = 10;
  int steps = 0;
  // The tolerance lets a sum that rounding left just under a full step still count. With steps of
  // 0.02, an accumulated 0.05 gives 2 steps and carries 0.01 over.
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < kMaxStepsPerFrame) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  // At the cap the backlog is dropped, not carried: after a 1 s stall 10 steps run and the other
  // 0.8 s is never simulated.
  if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0;
  return steps;
}

namespace Time {
double time() {
  return World::Get().clock().time();
}
double deltaTime() {
  return World::Get().clock().deltaTime();
}
double unscaledTime() {
  return World::Get().clock().unscaledTime();
}
double unscaledDeltaTime() {
  return World::Get().clock().unscaledDeltaTime();
}
float timeScale() {
  return World::Get().clock().timeScale();
}
void SetTimeScale(float scale) {
  World::Get().clock().SetTimeScale(scale);
}
int64_t frameCount() {
  return World::Get().clock().frameCount();
}
double fixedDeltaTime() {
  return World::Get().clock().fixedDeltaTime();
}
double realtimeSinceStartup() {
  return World::Get().clock().realtimeSinceStartup();
}
}  // namespace Time

}  // namespace rt
