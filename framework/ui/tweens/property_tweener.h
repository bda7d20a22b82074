#pragma once
// A tween of one value between `from` and `to`: the kinds say what the value is.

#include <functional>

#include "framework/ui/tweens/ui_tweener.h"
#include "runtime/core/color.h"
#include "runtime/core/math.h"

namespace xq {

// The straight line from a to b, exactly b at f = 1.
inline float Lerp(float a, float b, float f) {
  return f == 1 ? b : a + (b - a) * f;
}
inline rt::Vec3 Lerp(rt::Vec3 a, rt::Vec3 b, float f) {
  return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.z, b.z, f)};
}
inline rt::Color Lerp(rt::Color a, rt::Color b, float f) {
  return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
}

template <class Self, class V>
class PropertyTweener : public UITweener {
 public:
  V from{};
  V to{};

  virtual V value() const = 0;
  virtual void set_value(V v) = 0;

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  void Fields(rt::FieldVisitor& f) override {
    UITweener::Fields(f);
    f("from", from);
    f("to", to);
  }

  // The object's tween of this kind (see UITweener::Begin) from the current value to `end`;
  // `prepare` sets what decides the value before it is read.
  static Self* Begin(rt::GameObject& go, float duration, V end,
                     const std::function<void(Self&)>& prepare = nullptr) {
    Self* tween = UITweener::Begin<Self>(go, duration);
    if (prepare) prepare(*tween);
    tween->from = tween->value();
    tween->to = end;
    tween->FinishAtOnceIfInstant(duration);
    return tween;
  }

 protected:
  void OnUpdate(float factor, bool /*isFinished*/) override { set_value(Lerp(from, to, factor)); }
};

}  // namespace xq
