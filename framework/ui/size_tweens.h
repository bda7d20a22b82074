#pragma once
// Tweens of a rect's width or height (its size delta), in whole units.

#include "framework/ui/property_tweener.h"
#include "runtime/core/registry.h"

namespace xq {

class TweenWidth;
class TweenHeight;
using TweenWidthBase = PropertyTweener<TweenWidth, int>;
using TweenHeightBase = PropertyTweener<TweenHeight, int>;

class TweenWidth : public TweenWidthBase {
  RT_COMPONENT(TweenWidth, TweenWidthBase)

 public:
  int value() const override;
  void set_value(int v) override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

class TweenHeight : public TweenHeightBase {
  RT_COMPONENT(TweenHeight, TweenHeightBase)

 public:
  int value() const override;
  void set_value(int v) override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace xq
