/*
 * Supplies what differs between the button effects: default values, how a hover or pressed value
 * combines with the rest value, and how the rest is read. The shared base handles the pointer
 * events and starts the tweens.
 */
#include "framework/ui/tweens/button_effects.h"

#include "runtime/core/gameobject.h"

// The effects are named only by templates: defining them here puts their registrations in
// the screen library.
namespace xq {

UIButtonScale::UIButtonScale() {
  hover = {1, 1, 1};
  pressed = {0.95f, 0.95f, 0.95f};
  duration = 0.1f;
}

// The value is absolute: a target resting at scale 2 goes to 0.95 when pressed, then back to 2.
rt::Vec3 UIButtonScale::Aim(rt::Vec3, rt::Vec3 value) const {
  return value;
}
rt::Vec3 UIButtonScale::Read(const rt::RectTransform& t) const {
  return t.localScale();
}

// Hover stays zero, so entering aims at the rest position. From rest (10, 20, 0) a press aims at
// (12, 18, 0).
UIButtonOffset::UIButtonOffset() {
  pressed = {2, -2, 0};
}

rt::Vec3 UIButtonOffset::Aim(rt::Vec3 rest, rt::Vec3 value) const {
  return rest + value;
}
rt::Vec3 UIButtonOffset::Read(const rt::RectTransform& t) const {
  return TweenPosition::AnchoredValue(t);
}

rt::Vec3 UIButtonRotation::Aim(rt::Vec3 rest, rt::Vec3 value) const {
  return rest + value;
}
rt::Vec3 UIButtonRotation::Read(const rt::RectTransform& t) const {
  return t.localEulerAngles();
}

void UIButtonActivate::OnPointerClick(rt::PointerEventData&) {
  if (rt::GameObject* go = target.get()) go->SetActive(state);
}

void UIButtonActivate::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("target", target, rt::Optional);
  f("state", state);
}

}  // namespace xq
