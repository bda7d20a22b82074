/*
 * Maps a value of 0..1 to the handle's anchors, and a pointer position back to a value. Values
 * pass through Constrain, which clamps and snaps them, before UpdateVisuals draws them. Size
 * affects only the handle's length and the travel left for it.
 */
#include "runtime/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_utility.h"

namespace rt {

float SnapToSteps(float value, int steps) {
  if (steps <= 1) return value;
  // Both ends count as places: 5 steps are 0.25 apart, so 0.6 becomes 0.5.
  const float step = 1.f / float(steps - 1);
  return std::round(value / step) * step;
}

void Scrollbar::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  HandleFields(f);
  f("size", size_);
  f("numberOfSteps", numberOfSteps_);
  ValueFields(f);
}

void Scrollbar::set_size(float s) {
  size_ = std::clamp(s, 0.f, 1.f);
  UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int steps) {
  numberOfSteps_ = steps;
  Set(value_, true);
}

float Scrollbar::Constrain(float v) const {
  return SnapToSteps(std::clamp(v, 0.f, 1.f), numberOfSteps_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.get();
  if (!handle) return;
  // The handle can move only over the part it doesn't cover: value 0.5 with size 0.2 spans 0.4 to
  // 0.6.
  const float start = (reversed() ? 1 - value_ : value_) * (1 - size_);
  Vec2 anchorMin{0, 0}, anchorMax{1, 1};
  SetAxisOf(anchorMin, axis(), start);
  SetAxisOf(anchorMax, axis(), start + size_);
  handle->set_anchorMin(anchorMin);
  handle->set_anchorMax(anchorMax);
}

void Scrollbar::FollowPointer(Vec2 screenPoint) {
  RectTransform* handle = handleRect_.get();
  RectTransform* area = handle ? handle->parent() : nullptr;
  if (!area) return;
  Vec2 local;
  if (!RectTransform::ScreenPointToLocalPoint(*area, screenPoint, &local)) return;
  const int a = axis();
  const Rect r = area->rect();
  const float handleLength = AxisOf(handle->rect().size(), a);
  const float travel = AxisOf(r.size(), a) - handleLength;
  if (travel <= 0) return;
  // Inverts UpdateVisuals: in an area of 100 with a handle of 20, a centre at 50 starts at 40, and
  // 40 / 80 gives 0.5.
  const float handleStart = AxisOf(local - grip() - r.min(), a) - handleLength / 2;
  const float v = std::clamp(handleStart / travel, 0.f, 1.f);
  set_value(reversed() ? 1 - v : v);
}

}  // namespace rt
