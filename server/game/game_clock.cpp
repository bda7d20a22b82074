/*
 * Keeps two players' used seconds and at most one running step, with times passed in by the
 * caller. StartStep opens a step; EndStep charges it and leaves no clock running.
 */
#include "server/game/game_clock.h"

namespace xq::server {

// With total 600, step 60 and countdown 30: 500 used allows 60, 570 used allows 30 + 30 = 60, and
// 600 used allows 30.
int64_t GameClock::StepLimit(int side) const {
  const int64_t remain = option_.totalTime - used_[side];
  if (remain <= 0) return option_.countDown;
  if (remain < option_.stepTime) return remain + option_.countDown;
  return option_.stepTime;
}

void GameClock::StartStep(int side, int64_t nowMs) {
  running_ = side;
  stepStartMs_ = nowMs;
}

int64_t GameClock::EndStep(int64_t nowMs) {
  if (running_ < 0) return 0;
  const int side = running_;
  // Rounds up: 1 ms costs a full second, and 2001 ms costs 3.
  const int64_t stepSeconds = (StepUsedMs(side, nowMs) + 999) / 1000;
  const int64_t remain = option_.totalTime - used_[side];
  if (remain > 0)
    used_[side] = stepSeconds < remain ? used_[side] + stepSeconds : option_.totalTime;
  used_[side] += option_.stepAdd;
  running_ = -1;
  return used_[side];
}

bool GameClock::PastLimit(int64_t nowMs) const {
  // Reaching the limit exactly is still in time; only more than it counts as past.
  return running_ >= 0 && nowMs - stepStartMs_ > StepLimit(running_) * 1000;
}

int64_t GameClock::StepUsedMs(int side, int64_t nowMs) const {
  return running_ == side ? nowMs - stepStartMs_ : 0;
}

}  // namespace xq::server
