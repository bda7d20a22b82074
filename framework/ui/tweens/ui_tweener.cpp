/*
 * Drives a tween's progress between 0 and 1 and passes the eased value to OnUpdate, which the
 * derived kinds fill in. Play and the frame's Start and Update all lead to DoUpdate, which moves
 * mFactor, then Sample shapes it, and at the end of a Once tween RunFinished calls the callbacks.
 * The direction lives only in the sign of mAmountPerDelta, so code that changes the speed has to
 * keep or set that sign.
 */
#include "framework/ui/tweens/ui_tweener.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/guard.h"
#include "runtime/core/time.h"

namespace xq {
namespace {

// A name's position is the number cast to and from rt::EaseType, so the order has to follow that
// enum.
const std::vector<std::string_view> kEaseNames = {
    "easeInQuad",      "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",
    "easeOutQuint",    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",      "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",
    "easeInOutCirc",   "linear",           "spring",        "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic",  "easeInOutElastic", "punch"};

}  // namespace

void UITweener::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  int ease = static_cast<int>(easeType);
  f.VisitEnum("easeType", ease, kEaseNames, rt::Required);
  easeType = static_cast<rt::EaseType>(ease);
  f("style", style, {"Once", "Loop", "PingPong"});
  f("animationCurve", animationCurve);
  f("ignoreTimeScale", ignoreTimeScale);
  f("delay", delay);
  f("duration", duration);
  f("steeperCurves", steeperCurves);
  f("tweenGroup", tweenGroup);
  f("onFinished", onFinished);
}

// Works out the speed again only when duration has changed, and keeps the direction: 2 seconds in
// reverse gives -0.5.
float UITweener::amountPerDelta() {
  const float sign = mAmountPerDelta < 0 ? -1.f : 1.f;
  if (duration == 0) {
    // Forgotten, so that the next duration sets the speed again even if it is the last one:
    // a start stores this instant speed.
    mDuration = 0;
    return 1000 * sign;
  }
  if (mDuration != duration) {
    mDuration = duration;
    mAmountPerDelta = std::abs(1 / duration) * sign;
  }
  return mAmountPerDelta;
}

void UITweener::set_tweenFactor(float f) {
  mFactor = std::clamp(f, 0.f, 1.f);
}

// A tween played from code before its first frame has begun already; stepping it here too
// would move it twice in that frame (its Update follows).
void UITweener::Start() {
  if (!mStarted) DoUpdate();
}

void UITweener::Update() {
  DoUpdate();
}

void UITweener::DoUpdate() {
  double delta = ignoreTimeScale ? rt::Time::unscaledDeltaTime() : rt::Time::deltaTime();
  const double now = ignoreTimeScale ? rt::Time::unscaledTime() : rt::Time::time();
  // The first step only notes when the delay ends; with a delta of 0 the frame time from before
  // the start doesn't count as progress.
  if (!mStarted) {
    delta = 0;
    mStarted = true;
    mStartTime = now + delay;
    OnStart();
  }
  if (now < mStartTime) return;

  // Without a duration the whole way is covered at once, even in the first frame (whose time
  // step is 0).
  mFactor += duration == 0 ? (amountPerDelta() < 0 ? -1.f : 1.f)
                           : static_cast<float>(delta) * amountPerDelta();
  if (style == Style::Loop) {
    if (mFactor > 1) mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1) {
      // An overshoot is reflected: 1.25 becomes 0.75 with the speed negated, and below, -0.25
      // becomes 0.25.
      mFactor = 1 - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }

  // Landing exactly on 1 is not yet the end; the following step goes past it and finishes.
  if (style == Style::Once && (duration == 0 || mFactor > 1 || mFactor < 0)) {
    mFactor = std::clamp(mFactor, 0.f, 1.f);
    Sample(mFactor, true);
    // Disabled before the callbacks run, so a callback that plays this tween again isn't undone
    // afterwards.
    set_enabled(false);
    if (!current) RunFinished();
  } else {
    Sample(mFactor, false);
  }
}

void UITweener::RunFinished() {
  UITweener* before = current;
  current = this;
  // Callbacks added during the run land in the emptied list: they wait for the next finish and
  // then come before the ones put back below.
  std::vector<EventDelegate> running;
  running.swap(onFinished);
  for (EventDelegate& d : running) {
    if (RemovedWhileFinishing(d.id)) continue;
    if (d.callback) rt::GuardedHook("tween finish callback", *this, d.callback);
    d.call.Invoke();
  }
  for (EventDelegate& d : running) {
    if (!d.oneShot && !RemovedWhileFinishing(d.id)) onFinished.push_back(std::move(d));
  }
  removedWhileFinishing_.clear();
  current = before;
}

// Only the progress is clamped; the eased or curved value reaches OnUpdate as it is.
void UITweener::Sample(float factor, bool isFinished) {
  float v = rt::ease::Evaluate(easeType, std::clamp(factor, 0.f, 1.f));
  if (!animationCurve.empty()) {
    v = rt::AnimationCurve(std::vector<rt::Keyframe>(animationCurve.begin(), animationCurve.end()))
            .Evaluate(v);
  }
  OnUpdate(v, isFinished);
}

// Progress is kept, so a tween reversed at 0.3 runs back from 0.3.
void UITweener::Play(bool forward) {
  mAmountPerDelta = std::abs(amountPerDelta());
  if (!forward) mAmountPerDelta = -mAmountPerDelta;
  set_enabled(true);
  DoUpdate();
}

void UITweener::ResetToBeginning() {
  // Makes the next step count as the first again, so the delay is waited out anew and OnStart runs
  // again.
  mStarted = false;
  mFactor = amountPerDelta() < 0 ? 1.f : 0.f;
  Sample(mFactor, false);
}

// Takes no step itself, unlike Play; the movement begins with the next update.
void UITweener::Toggle() {
  mAmountPerDelta = mFactor > 0 ? -amountPerDelta() : std::abs(amountPerDelta());
  set_enabled(true);
}

// Applies the end without running the finish callbacks.
void UITweener::FinishAtOnceIfInstant(float seconds) {
  if (seconds > 0) return;
  Sample(1, true);
  set_enabled(false);
}

uint64_t UITweener::SetOnFinished(std::function<void()> callback) {
  onFinished.clear();
  return AddOnFinished(std::move(callback));
}

uint64_t UITweener::AddOnFinished(std::function<void()> callback, bool oneShot) {
  EventDelegate d;
  d.callback = std::move(callback);
  d.oneShot = oneShot;
  // Ids keep counting up even after the list is cleared, so the id of a replaced callback matches
  // no newer one.
  d.id = nextDelegateId_++;
  onFinished.push_back(std::move(d));
  return onFinished.back().id;
}

void UITweener::RemoveOnFinished(uint64_t id) {
  std::erase_if(onFinished, [id](const EventDelegate& d) { return d.id == id; });
  // While its callbacks run they are out of the list; this keeps the removed one from being
  // called later in the run or put back after it.
  if (current == this) removedWhileFinishing_.push_back(id);
}

bool UITweener::RemovedWhileFinishing(uint64_t id) const {
  // Delegates stored in data keep id 0, while ids given out by AddOnFinished start at 1.
  return id != 0 && std::find(removedWhileFinishing_.begin(), removedWhileFinishing_.end(), id) !=
                        removedWhileFinishing_.end();
}

}  // namespace xq
