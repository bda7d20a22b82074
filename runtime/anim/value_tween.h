#pragma once
// A tween of one value read and written through a getter and a setter.

#include <functional>
#include <utility>

#include "runtime/anim/tween.h"
#include "runtime/core/color.h"

namespace rt::tw {

// The straight line between two values; exactly `b` at t = 1.
template <class V>
V Lerp(const V& a, const V& b, float t) {
  if (t == 1) return b;
  return a + (b - a) * t;
}
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// `v` moved on by `times` the step from `a` to `b` (the start of a later incremental cycle).
template <class V>
V Shifted(const V& v, const V& a, const V& b, int times) {
  return v + (b - a) * float(times);
}
inline Color Shifted(const Color& v, const Color& a, const Color& b, int times) {
  return {Shifted(v.r, a.r, b.r, times), Shifted(v.g, a.g, b.g, times),
          Shifted(v.b, a.b, b.b, times), Shifted(v.a, a.a, b.a, times)};
}

template <class V>
class ValueTween : public Tween {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

  ValueTween(Getter get, Setter set, V end, float duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

 protected:
  void Begin() override { start_ = get_(); }
  void Apply(float eased, int cycle) override {
    if (loopType() == LoopType::Incremental) {
      set_(Lerp(Shifted(start_, start_, end_, cycle), Shifted(end_, start_, end_, cycle), eased));
    } else {
      set_(Lerp(start_, end_, eased));
    }
  }

  Getter get_;
  Setter set_;
  V start_{};
  V end_;
};

}  // namespace rt::tw
