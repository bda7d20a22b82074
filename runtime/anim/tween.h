#pragma once
// Code-driven tweens: a value animated over time by the world's tween phase.
//
//   rt::tw::LocalMove(panel, {0, 200, 0}, 0.3f)->SetEase(rt::EaseType::easeOutBack)
//       .OnComplete([this] { ShowContent(); });
//
// Timeline of one tween: its delay, then `loops` cycles of `duration` seconds (loops -1:
// endless). Rules:
// - A tween reads its start value when it starts, after its delay, in a tween phase.
// - Its clock starts when it is made: in the frames after that, it advances by each frame's
//   scaled time (or unscaled, with SetUpdate(TimeMode::Unscaled)); in the frame that made it
//   it advances by nothing.
// - The last step lands exactly on the end value (on the start value for a yoyo that ends
//   going back), whatever the ease; a curve's own end value is kept.
// - OnUpdate runs after every step that changed the value; OnComplete once, after the last.
// - Kill(false) stops it where it is and runs nothing more; Complete() (or Kill(true)) jumps
//   to the end of the last cycle (of the current one when endless) and runs OnComplete once.
// - A tween whose target was destroyed is killed silently before its next step.
// - Callbacks are exception boundaries: what they throw is logged and the tween goes on.

#include <functional>
#include <memory>
#include <optional>

#include "runtime/anim/animation_curve.h"
#include "runtime/anim/ease.h"
#include "runtime/core/object.h"
#include "runtime/core/time.h"

namespace rt::tw {

using Ease = EaseType;
// The ease of a new tween (sequences start linear).
inline constexpr Ease kDefaultEase = Ease::easeOutQuad;

enum class LoopType {
  Restart,      // every cycle runs from the start to the end
  Yoyo,         // odd cycles run backwards
  Incremental,  // every cycle starts where the previous one ended
};

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween();

  Tween& SetEase(Ease ease);
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: endless
  Tween& SetUpdate(TimeMode mode);
  // Kill(target) finds the tween by it, and its death kills the tween.
  Tween& SetTarget(const Object* target);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  void Kill(bool complete = false);
  void Complete();
  // Neither killed nor complete.
  bool IsActive() const { return !killed_ && !completed_; }
  // Seconds played since the delay ended, up to the end of the timeline.
  float Elapsed() const;
  float Duration() const { return duration_; }
  const Object* target() const { return target_; }

 protected:
  explicit Tween(float duration, Ease ease = kDefaultEase);
  // Reads the start value.
  virtual void Begin() {}
  // Sets the value for the eased progress of cycle `cycle` (0 = start, 1 = end).
  virtual void Apply(float eased, int cycle) = 0;
  // For a sequence: a cycle or the whole run starts again.
  virtual void Rewind() {}
  void set_duration(float seconds) { duration_ = seconds; }
  LoopType loopType() const { return loopType_; }
  bool TargetAlive() const;

 private:
  friend class TweenManager;
  friend class Sequence;

  double TotalTime() const;  // of the cycles; infinity when endless
  // The world's step.
  void Advance(double dt);
  // Shows the timeline at `position` seconds after the delay; at or past the end of the last
  // cycle it shows the end.
  void Render(double position);
  void RenderCycleEnd(int cycle);
  void Show(float fraction, int cycle, bool exactEnd);
  void EnsureBegun();
  void RunUpdate();
  void RunComplete();

  float duration_;
  Ease ease_;
  std::optional<AnimationCurve> curve_;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  TimeMode timeMode_ = TimeMode::Scaled;
  const Object* target_ = nullptr;
  std::shared_ptr<const detail::Life> targetLife_;
  std::function<void()> onUpdate_, onComplete_;

  double elapsed_ = 0;  // since the tween was made, delay included
  int64_t bornFrame_ = 0;
  bool begun_ = false;
  bool completed_ = false;
  bool killed_ = false;
  int lastCycle_ = 0;
  Sequence* parent_ = nullptr;  // set once a sequence owns it
};

using Handle = std::shared_ptr<Tween>;

// Kills the running tweens made with this target (not those inside sequences); returns how
// many.
int Kill(const Object* target, bool complete = false);
void KillAll();

}  // namespace rt::tw
