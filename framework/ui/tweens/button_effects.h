#pragma once
// Feedback on pressable elements: the target (its own transform when not set) tweens to a
// hover value when the pointer enters, to a pressed value when pressed, and back to where it
// rested when the pointer leaves or lets go. The rest value is read the first time the
// script starts. Each move is a linear tween of the script's duration. Disabling the script
// once it has started puts the target back to rest and stops its tween, so an element hidden
// mid-press shows its rest state when it comes back.

#include "framework/ui/tweens/transform_tweens.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace xq {

template <class Tween>
class ButtonTweenEffect : public rt::Script,
                          public rt::IPointerEnterHandler,
                          public rt::IPointerDownHandler,
                          public rt::IPointerExitHandler,
                          public rt::IPointerUpHandler {
 public:
  rt::Ref<rt::RectTransform> tweenTarget;
  rt::Vec3 hover{};
  rt::Vec3 pressed{};
  float duration = 0.2f;

  void OnPointerEnter(rt::PointerEventData&) override { MoveTo(Aim(rest_, hover)); }
  void OnPointerDown(rt::PointerEventData&) override { MoveTo(Aim(rest_, pressed)); }
  void OnPointerExit(rt::PointerEventData&) override { MoveTo(rest_); }
  void OnPointerUp(rt::PointerEventData&) override { MoveTo(rest_); }

  void Fields(rt::FieldVisitor& f) override {
    Script::Fields(f);
    f("tweenTarget", tweenTarget, rt::Optional);
    f("hover", hover);
    f("pressed", pressed);
    f("duration", duration);
  }

 protected:
  // Where the target goes for a table value, from its rest value.
  virtual rt::Vec3 Aim(rt::Vec3 rest, rt::Vec3 value) const = 0;
  // The target's value as the tween kind reads it.
  virtual rt::Vec3 Read(const rt::RectTransform& target) const = 0;

  void Start() override { TakeRest(); }
  void OnDisable() override {
    rt::RectTransform* target = tweenTarget.get();
    if (!started_ || !target) return;
    if (auto* tween = target->gameObject()->GetComponent<Tween>()) {
      tween->set_value(rest_);
      tween->set_enabled(false);
    }
  }

 private:
  void TakeRest() {
    if (started_) return;
    started_ = true;
    if (!tweenTarget) tweenTarget = transform();
    rest_ = Read(*tweenTarget);
  }
  void MoveTo(rt::Vec3 value) {
    TakeRest();
    if (rt::RectTransform* target = tweenTarget.get()) {
      Tween::Begin(*target->gameObject(), duration, value)->easeType = rt::EaseType::linear;
    }
  }

  bool started_ = false;
  rt::Vec3 rest_{};
};

// Scales to `hover` / `pressed` (0.95 each) and back, in 0.1 s.
class UIButtonScale : public ButtonTweenEffect<TweenScale> {
  RT_COMPONENT(UIButtonScale, ButtonTweenEffect<TweenScale>)

 public:
  UIButtonScale();

 protected:
  rt::Vec3 Aim(rt::Vec3 rest, rt::Vec3 value) const override;
  rt::Vec3 Read(const rt::RectTransform& t) const override;
};

// Moves by `hover` / `pressed` ((2, -2, 0)) from the rest position and back.
class UIButtonOffset : public ButtonTweenEffect<TweenPosition> {
  RT_COMPONENT(UIButtonOffset, ButtonTweenEffect<TweenPosition>)

 public:
  UIButtonOffset();

 protected:
  rt::Vec3 Aim(rt::Vec3 rest, rt::Vec3 value) const override;
  rt::Vec3 Read(const rt::RectTransform& t) const override;
};

// Turns by the `hover` / `pressed` angles from the rest angles and back.
class UIButtonRotation : public ButtonTweenEffect<TweenRotation> {
  RT_COMPONENT(UIButtonRotation, ButtonTweenEffect<TweenRotation>)

 protected:
  rt::Vec3 Aim(rt::Vec3 rest, rt::Vec3 value) const override;
  rt::Vec3 Read(const rt::RectTransform& t) const override;
};

// A click shows or hides `target` (shows it with `state` true).
class UIButtonActivate : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(UIButtonActivate, rt::Script)

 public:
  rt::Ref<rt::GameObject> target;
  bool state = true;

  void OnPointerClick(rt::PointerEventData&) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
