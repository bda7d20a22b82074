#pragma once
// A tween of one value read and written through a getter and a setter.

#include <functional>
#include <utility>

#include "runtime/anim/tween.h"

namespace rt::tw {

// The straight line between two values; exactly `b` at t = 1.
template <class V>
V Lerp(const V& a, const V& b, float t) {
  if (t == 1) return b;
  return a + (b - a) * t;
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
      const V step = (end_ - start_) * float(cycle);
      set_(Lerp(start_ + step, end_ + step, eased));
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
