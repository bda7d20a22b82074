/*
 * Turns or moves an object at a constant rate by adding rate times frame time on each update.
 */
#include "framework/ui/tweens/motion_behaviours.h"

#include "runtime/core/rect_transform.h"
#include "runtime/core/time.h"

namespace xq {

void Rotate::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("eulerAngle", eulerAngle);
  f("timeScale", timeScale);
}

void Rotate::Update() {
  // With timeScale false the turn ignores game time scaling. At 90 on one axis, a frame of 0.02
  // adds 1.8.
  const auto dt =
      static_cast<float>(timeScale ? rt::Time::deltaTime() : rt::Time::unscaledDeltaTime());
  transform()->set_localEulerAngles(transform()->localEulerAngles() + eulerAngle * dt);
}

void Move::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("speed", speed);
}

void Move::Update() {
  const auto dt = static_cast<float>(rt::Time::deltaTime());
  // The step is added to the local position, so speed follows the parent's axes.
  transform()->set_localPosition(transform()->localPosition() + speed * dt);
}

}  // namespace xq
