#pragma once
// Frame time. Every clock here moves only when the world steps a frame, except
// realtimeSinceStartup, which reads a monotonic real clock live (tests may replace it).

#include <chrono>
#include <cstdint>
#include <functional>

namespace rt {

// Which clock a timed call, routine or tween follows.
enum class TimeMode { Scaled, Unscaled };

class FrameClock {
 public:
  using RealtimeSource = std::function<double()>;

  FrameClock();

  // Phase 1 of a frame: unscaled time += dt, scaled time += dt * timeScale, frame + 1.
  void Advance(double dt);

  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double Now(TimeMode mode) const { return mode == TimeMode::Scaled ? time_ : unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  int64_t frameCount() const { return frameCount_; }
  double fixedDeltaTime() const { return fixedDeltaTime_; }

  double realtimeSinceStartup() const;
  // nullptr returns to the live clock.
  void SetRealtimeSource(RealtimeSource source) { realtime_ = std::move(source); }

  // Fixed steps due after this frame's scaled time; the remainder carries over.
  int TakeFixedSteps();

 private:
  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
  double fixedDeltaTime_ = 0.02;
  double fixedAccumulator_ = 0;
  std::chrono::steady_clock::time_point start_;
  RealtimeSource realtime_;
};

// The running world's frame clock (throws std::logic_error when no world runs).
namespace Time {
double time();
double deltaTime();
double unscaledTime();
double unscaledDeltaTime();
float timeScale();
void SetTimeScale(float scale);
int64_t frameCount();
double fixedDeltaTime();
double realtimeSinceStartup();
}  // namespace Time

}  // namespace rt
