#pragma once

#include <array>
#include <cstdint>

namespace xq::server {

// A desk's clock setting, in seconds.
struct TimeOption {
  int64_t totalTime = 0;
  int64_t stepTime = 0;
  int64_t countDown = 0;
  int64_t stepAdd = 0;
};

// Both players' clocks of one game on the server's monotonic milliseconds: the total
// seconds each side used and the one running step.
class GameClock {
 public:
  explicit GameClock(TimeOption option) : option_(option) {}

  // Seconds the side may spend on its next (or running) step.
  int64_t StepLimit(int side) const;
  void StartStep(int side, int64_t nowMs);
  // Ends the running step: its seconds, rounded up, count to the mover's total (never past
  // the total time while some remained). The mover's total afterwards.
  int64_t EndStep(int64_t nowMs);
  bool PastLimit(int64_t nowMs) const;
  int64_t Used(int side) const { return used_[side]; }
  // Milliseconds of the running step used by the side, 0 when it is not running.
  int64_t StepUsedMs(int side, int64_t nowMs) const;
  int Running() const { return running_; }
  void Stop() { running_ = -1; }

 private:
  TimeOption option_;
  std::array<int64_t, 2> used_{};
  int running_ = -1;
  int64_t stepStartMs_ = 0;
};

}  // namespace xq::server
