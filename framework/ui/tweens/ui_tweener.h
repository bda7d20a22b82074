#pragma once
// The base of the template-driven tweens: one property of its object animated from `from` to
// `to` while the component is enabled.
//
// Each frame (real time with ignoreTimeScale, else scaled time) the progress moves by the
// frame time over the duration, in the direction of the sign of its speed: nothing before
// `delay` has passed since the first frame; Loop starts again past the end, PingPong turns
// back at either end, Once stops at the end: it applies the end as finished, disables itself
// and runs the finish callbacks. A duration of 0 finishes in the first frame. The progress is
// eased by easeType (rt::ease, as EaseManager) and then, when set, mapped by animationCurve.
//
// Finish callbacks run only when no other tween's are running (`current` is that tween
// meanwhile); the list is taken away while they run and every callback that is not one-shot
// is put back afterwards, so a one-shot one runs on the first finish only.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/anim/animation_curve.h"
#include "runtime/anim/ease.h"
#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"

namespace xq {

// A key of a tween's curve as templates store it.
struct CurveKey : rt::Keyframe {
  void Fields(rt::FieldVisitor& f) {
    f("time", time);
    f("value", value);
    f("inTangent", inTangent);
    f("outTangent", outTangent);
  }
};

// A stored finish callback: registered methods bound in data, or a function from code.
struct EventDelegate {
  rt::Event<> call;
  std::function<void()> callback;
  bool oneShot = false;
  uint64_t id = 0;  // set when added from code, to remove it by

  void Fields(rt::FieldVisitor& f) {
    f("call", call);
    f("oneShot", oneShot);
  }
};

class UITweener : public rt::Script {
 public:
  enum class Style { Once, Loop, PingPong };

  rt::EaseType easeType = rt::EaseType::linear;
  Style style = Style::Once;
  // Keys of the curve applied after the easing; none: no curve.
  std::vector<CurveKey> animationCurve;
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  bool steeperCurves = false;
  int tweenGroup = 0;
  std::vector<EventDelegate> onFinished;

  // The tween whose finish callbacks are running, else nullptr.
  static inline UITweener* current = nullptr;

  // Signed progress a second: +-1/duration (+-1000 for a duration of 0).
  float amountPerDelta();
  float tweenFactor() const { return mFactor; }
  void set_tweenFactor(float f);
  int direction() { return amountPerDelta() < 0 ? -1 : 1; }

  // Sets the direction, enables the tween and advances it one step at once.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Back to the start of the direction it plays in, applied as not finished.
  void ResetToBeginning();
  // Turns it round (forward when at the start) and enables it.
  void Toggle();
  // Applies a progress: clamped to 0..1, eased, mapped by the curve, then OnUpdate.
  void Sample(float factor, bool isFinished);

  // Replaces the finish callbacks with one; returns its id.
  uint64_t SetOnFinished(std::function<void()> callback);
  uint64_t AddOnFinished(std::function<void()> callback, bool oneShot = false);
  // Also from inside a finish callback: the removed one is not called again.
  void RemoveOnFinished(uint64_t id);

  virtual void SetStartToCurrentValue() = 0;
  virtual void SetEndToCurrentValue() = 0;

  void Fields(rt::FieldVisitor& f) override;

  // The object's tween of kind T in group 0 (added when it has none), made ready to play once
  // forward from the start over `duration` with a straight curve, and enabled.
  template <class T>
  static T* Begin(rt::GameObject& go, float duration);

 protected:
  // Runs once, before the first step moves anything.
  virtual void OnStart() {}
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  // A starter's duration of 0 or less applies the end at once, finished, and disables it.
  void FinishAtOnceIfInstant(float duration);

  void Start() override;
  void Update() override;

 private:
  void DoUpdate();
  void RunFinished();
  bool RemovedWhileFinishing(uint64_t id) const;

  bool mStarted = false;
  double mStartTime = 0;
  float mDuration = 0;
  float mAmountPerDelta = 1000;
  float mFactor = 0;
  uint64_t nextDelegateId_ = 1;
  std::vector<uint64_t> removedWhileFinishing_;
};

template <class T>
T* UITweener::Begin(rt::GameObject& go, float duration) {
  T* tween = nullptr;
  for (T* t : go.GetComponents<T>()) {
    if (t->tweenGroup == 0) {
      tween = t;
      break;
    }
  }
  if (!tween) tween = go.AddComponent<T>();
  tween->mStarted = false;
  tween->duration = duration;
  tween->mFactor = 0;
  tween->mAmountPerDelta = std::abs(tween->amountPerDelta());
  tween->style = Style::Once;
  tween->animationCurve = {CurveKey{{0, 0, 1, 1}}, CurveKey{{1, 1, 1, 1}}};
  tween->set_enabled(true);
  return tween;
}

}  // namespace xq
