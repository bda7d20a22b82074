/*
 * Reads and writes an object's placement for tweens whose inherited step blends `from` and `to`
 * and hands the result to set_value. The worldSpace and plainTransform switches choose the
 * coordinates for both value and set_value, so they have to be set before `from` is read and stay
 * put while the tween runs. TweenTransform blends towards another transform instead and reads that
 * target again at each step, so it follows a moving one.
 */
#include "framework/ui/tweens/transform_tweens.h"

#include <cmath>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"

namespace xq {

rt::Vec3 TweenPosition::AnchoredValue(const rt::RectTransform& t) {
  const rt::Vec2 p = t.anchoredPosition();
  return {p.x, p.y, t.localPosition().z};
}

rt::Vec3 TweenPosition::value() const {
  const rt::RectTransform& t = *transform();
  if (worldSpace) return t.position();
  if (plainTransform) return t.localPosition();
  return AnchoredValue(t);
}

void TweenPosition::set_value(rt::Vec3 v) {
  rt::RectTransform& t = *transform();
  if (worldSpace) {
    t.set_position(v);
  } else if (plainTransform) {
    t.set_localPosition(v);
  } else {
    rt::Vec3 local = t.localPosition();
    // The anchored position holds only x and y, so z goes through the local position, which is
    // written only when z really changes.
    if (local.z != v.z) {
      local.z = v.z;
      t.set_localPosition(local);
    }
    t.set_anchoredPosition({v.x, v.y});
  }
}

TweenPosition* TweenPosition::Begin(rt::GameObject& go, float duration, rt::Vec3 pos,
                                    bool worldSpace) {
  // worldSpace is set in the prepare step because the base reads value() right after it; set
  // later, `from` would be in the wrong coordinates.
  return TweenPositionBase::Begin(go, duration, pos,
                                  [worldSpace](TweenPosition& t) { t.worldSpace = worldSpace; });
}

void TweenPosition::Fields(rt::FieldVisitor& f) {
  PropertyTweener::Fields(f);
  f("worldSpace", worldSpace);
  f("plainTransform", plainTransform);
}

rt::Vec3 TweenRotation::value() const {
  const rt::RectTransform& t = *transform();
  return worldSpace ? rt::Vec3{0, 0, t.rotationZ()} : t.localEulerAngles();
}

void TweenRotation::set_value(rt::Vec3 v) {
  rt::RectTransform& t = *transform();
  if (worldSpace) {
    // Only z counts in world space; value() likewise gives 0 for x and y.
    t.set_rotationZ(v.z);
  } else {
    t.set_localEulerAngles(v);
  }
}

TweenRotation* TweenRotation::Begin(rt::GameObject& go, float duration, rt::Vec3 rot,
                                    bool worldSpace) {
  return TweenRotationBase::Begin(go, duration, rot,
                                  [worldSpace](TweenRotation& t) { t.worldSpace = worldSpace; });
}

void TweenRotation::Fields(rt::FieldVisitor& f) {
  PropertyTweener::Fields(f);
  f("worldSpace", worldSpace);
}

rt::Vec3 TweenScale::value() const {
  return transform()->localScale();
}
void TweenScale::set_value(rt::Vec3 v) {
  transform()->set_localScale(v);
}

void TweenTransform::Fields(rt::FieldVisitor& f) {
  UITweener::Fields(f);
  f("from", from, rt::Optional);
  f("to", to, rt::Optional);
  f("parentWhenFinished", parentWhenFinished);
}

void TweenTransform::OnUpdate(float factor, bool isFinished) {
  const rt::RectTransform* target = to.get();
  if (!target) return;
  rt::RectTransform& t = *transform();
  if (const rt::RectTransform* start = from.get()) {
    // A given start is read at each step too, so both ends may move.
    startPosition_ = start->position();
    startScale_ = start->localScale();
    startRotation_ = start->rotationZ();
  } else if (!captured_) {
    // Captured once and kept for later plays, since the object itself moves from the next line on.
    captured_ = true;
    startPosition_ = t.position();
    startScale_ = t.localScale();
    startRotation_ = t.rotationZ();
  }
  t.set_position(Lerp(startPosition_, target->position(), factor));
  t.set_localScale(Lerp(startScale_, target->localScale(), factor));
  // The short way round: the turn folded into -180..180.
  const float turn = std::remainder(target->rotationZ() - startRotation_, 360.f);
  // From 10 to 350 degrees the turn of 340 folds to -20, so halfway is 0 and not 180.
  t.set_rotationZ(startRotation_ + turn * factor);
  if (isFinished && parentWhenFinished) t.SetParent(to.get(), true);
}

}  // namespace xq
