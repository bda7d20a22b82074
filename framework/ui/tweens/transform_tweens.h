#pragma once
// Tweens of an object's placement: position, rotation, scale, or all three towards another
// transform.

#include "framework/ui/tweens/property_tweener.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace xq {

class TweenPosition;
class TweenRotation;
class TweenScale;
using TweenPositionBase = PropertyTweener<TweenPosition, rt::Vec3>;
using TweenRotationBase = PropertyTweener<TweenRotation, rt::Vec3>;
using TweenScaleBase = PropertyTweener<TweenScale, rt::Vec3>;

// The world position with worldSpace; else the local position with plainTransform; else the
// anchored position (with the local z).
class TweenPosition : public TweenPositionBase {
  RT_COMPONENT(TweenPosition, TweenPositionBase)

 public:
  bool worldSpace = false;
  bool plainTransform = false;

  rt::Vec3 value() const override;
  void set_value(rt::Vec3 v) override;
  // The anchored position of a rect with its local z.
  static rt::Vec3 AnchoredValue(const rt::RectTransform& t);

  static TweenPosition* Begin(rt::GameObject& go, float duration, rt::Vec3 pos,
                              bool worldSpace = false);
  void Fields(rt::FieldVisitor& f) override;
};

// Angles, each moved linearly: the world rotation (its z angle) with worldSpace, else the local
// angles.
class TweenRotation : public TweenRotationBase {
  RT_COMPONENT(TweenRotation, TweenRotationBase)

 public:
  bool worldSpace = false;

  rt::Vec3 value() const override;
  void set_value(rt::Vec3 v) override;

  static TweenRotation* Begin(rt::GameObject& go, float duration, rt::Vec3 rot,
                              bool worldSpace = false);
  void Fields(rt::FieldVisitor& f) override;
};

class TweenScale : public TweenScaleBase {
  RT_COMPONENT(TweenScale, TweenScaleBase)

 public:
  rt::Vec3 value() const override;
  void set_value(rt::Vec3 v) override;
};

// From `from` (else where the object was at its first step) to `to`: world position and local
// scale in a straight line, the rotation the short way round. Nothing without `to`. With
// parentWhenFinished the object moves under `to` at the end, keeping its world placement.
class TweenTransform : public UITweener {
  RT_COMPONENT(TweenTransform, UITweener)

 public:
  rt::Ref<rt::RectTransform> from;
  rt::Ref<rt::RectTransform> to;
  bool parentWhenFinished = false;

  void SetStartToCurrentValue() override {}
  void SetEndToCurrentValue() override {}
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool captured_ = false;
  rt::Vec3 startPosition_{}, startScale_{};
  float startRotation_ = 0;
};

}  // namespace xq
