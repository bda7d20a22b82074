/*
 * Drives one animation from its delay through its cycles to its end. Advance adds the frame's time
 * and gives the position after the delay to Render, which splits it into a cycle and a fraction.
 * Show then turns the fraction around for yoyo, eases it and passes it to Apply. A tween inside a
 * sequence is stepped through EnsureBegun and Render by its parent instead. The completed and
 * killed flags end the work.
 */
#include "runtime/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/anim/tween_manager.h"
#include "runtime/core/guard.h"

namespace rt::tw {
namespace {

// Clocks are sums of many frame steps: a 1 s tween must end in the frame at 1 s.
constexpr double kSlack = 1e-6;

}  // namespace

Tween::Tween(float duration, Ease ease)
    : duration_(std::max(duration, 0.f)), ease_(ease), bornFrame_(Tweens().frame()) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  // Show prefers a curve to the named ease, so an earlier curve has to go.
  curve_.reset();
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  curve_ = curve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(seconds, 0.f);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes one cycle.
  loops_ = count < 0 ? -1 : std::max(count, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
  timeMode_ = mode;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  target_ = target;
  // The life record is kept beside the pointer, so TargetAlive can tell that the target is gone
  // without touching it.
  targetLife_ = target ? target->life() : nullptr;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

bool Tween::TargetAlive() const {
  return !targetLife_ || targetLife_->alive;
}

double Tween::TotalTime() const {
  // Tested before the endless case, so Render takes its end branch for a zero duration and never
  // divides by it.
  if (duration_ <= 0) return 0;  // over at once, however many cycles
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return double(duration_) * loops_;
}

float Tween::Elapsed() const {
  return float(std::clamp(elapsed_ - delay_, 0.0, TotalTime()));
}

void Tween::EnsureBegun() {
  if (begun_) return;
  begun_ = true;
  Begin();
}

void Tween::RunUpdate() {
  if (onUpdate_ && !killed_ && TargetAlive()) Guarded("tween OnUpdate", onUpdate_);
}

void Tween::RunComplete() {
  if (onComplete_ && !killed_ && TargetAlive()) Guarded("tween OnComplete", onComplete_);
}

void Tween::Show(float fraction, int cycle, bool exactEnd) {
  if (cycle != lastCycle_) {
    // Updated before Rewind, which in a sequence works out the previous cycle's direction from the
    // new number.
    lastCycle_ = cycle;
    Rewind();
  }
  const bool backwards = loopType_ == LoopType::Yoyo && cycle % 2 == 1;
  if (backwards) fraction = 1 - fraction;
  float eased;
  if (curve_) {
    // A curve decides the final value too: one that ends at 0 leaves the tween at its start value.
    eased = curve_->Evaluate(fraction);
  } else if (exactEnd) {
    eased = fraction;  // 0 or 1 exactly, whatever the ease gives there
  } else {
    eased = ease::Evaluate(ease_, fraction);
  }
  Apply(eased, cycle);
}

void Tween::RenderCycleEnd(int cycle) {
  Show(1, cycle, true);
}

void Tween::Render(double position) {
  const double total = TotalTime();
  if (position + kSlack >= total) {
    // Three loops end on cycle 2, whose parity tells Show which end a yoyo stops at.
    RenderCycleEnd(std::max(loops_, 1) - 1);
    return;
  }
  // With duration 2, position 5 is cycle 2 with local time 1, so the fraction is 0.5.
  const int cycle = std::max(int(std::floor(position / duration_)), 0);
  const double local = position - double(cycle) * duration_;
  Show(float(local / duration_), cycle, false);
}

void Tween::Advance(double dt) {
  if (!IsActive()) return;
  if (!TargetAlive()) {
    // A tween that loses its target ends without running its callbacks.
    killed_ = true;
    return;
  }
  elapsed_ += dt;
  if (elapsed_ + kSlack < delay_) return;
  EnsureBegun();
  const double position = std::max(elapsed_ - delay_, 0.0);  // within the slack of the delay
  const bool finished = position + kSlack >= TotalTime();
  Render(position);
  RunUpdate();
  // The update callback may have killed or completed the tween, and then completion must not be
  // reported from here.
  if (!finished || !IsActive()) return;
  completed_ = true;
  RunComplete();
}

void Tween::Complete() {
  if (!IsActive()) return;
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  EnsureBegun();
  if (loops_ < 0) {
    // An endless tween has no last cycle, so the current one is brought to its end.
    RenderCycleEnd(lastCycle_);
  } else {
    Render(TotalTime());
  }
  // Matches the clock to what is shown: delay 1, duration 0.5 and an endless tween in cycle 2 give
  // 2.5.
  elapsed_ = delay_ + (loops_ < 0 ? double(lastCycle_ + 1) * duration_ : TotalTime());
  // Done before the callbacks run: one that completes the tween again finds nothing to do.
  completed_ = true;
  RunUpdate();
  RunComplete();
}

void Tween::Kill(bool complete) {
  if (complete) Complete();
  // Set last, as RunUpdate and RunComplete skip their callbacks on a killed tween.
  killed_ = true;
}

}  // namespace rt::tw
