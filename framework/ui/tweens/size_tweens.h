#pragma once
// Tweens of a rect's width or height (its size delta), in whole units.

#include "framework/ui/tweens/property_tweener.h"
#include "runtime/core/math.h"
#include "runtime/core/registry.h"

namespace xq {

// The size delta along one axis: from·(1 − f) + to·f, rounded to the nearest whole unit.
template <class Self, float rt::Vec2::*Axis>
class SizeTweener : public PropertyTweener<Self, int> {
 public:
  int value() const override;
  void set_value(int v) override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

class TweenWidth;
class TweenHeight;
using TweenWidthBase = SizeTweener<TweenWidth, &rt::Vec2::x>;
using TweenHeightBase = SizeTweener<TweenHeight, &rt::Vec2::y>;

class TweenWidth : public TweenWidthBase {
  RT_COMPONENT(TweenWidth, TweenWidthBase)
};

class TweenHeight : public TweenHeightBase {
  RT_COMPONENT(TweenHeight, TweenHeightBase)
};

}  // namespace xq
