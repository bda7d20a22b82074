/*
 * Places a fill and a handle by the value's share of its range, and turns pointer positions back
 * into values. The range may run backwards, and a reversed direction mirrors the share only when
 * drawing or reading the pointer. Changes to the range or rounding pass the value through Set
 * again, which may raise the change event.
 */
#include "runtime/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_utility.h"

namespace rt {

void Slider::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("fillRect", fillRect_, Optional);
  HandleFields(f);
  f("minValue", minValue_);
  f("maxValue", maxValue_);
  f("wholeNumbers", wholeNumbers_);
  ValueFields(f);
}

float Slider::Constrain(float v) const {
  // The ends are sorted because std::clamp needs its lower bound first, while minValue_ may exceed
  // maxValue_.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  // A backwards range works too: from 10 to 0, value 8 gives -2 / -10 = 0.2.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::set_normalizedValue(float n) {
  set_value(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.f, 1.f));
}

void Slider::set_minValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::set_maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::set_wholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::set_fillRect(RectTransform* fill) {
  fillRect_ = fill;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = reversed() ? 1 - normalizedValue() : normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1};
    // The fill stays fixed at the end where the value starts: reversed at 0.25, n is 0.75 and the
    // fill spans 0.75 to 1.
    if (reversed()) {
      SetAxisOf(anchorMin, a, n);
    } else {
      SetAxisOf(anchorMax, a, n);
    }
    fill->set_anchorMin(anchorMin);
    fill->set_anchorMax(anchorMax);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1};
    SetAxisOf(anchorMin, a, n);
    SetAxisOf(anchorMax, a, n);
    handle->set_anchorMin(anchorMin);
    handle->set_anchorMax(anchorMax);
  }
}

void Slider::FollowPointer(Vec2 screenPoint) {
  // The area the value spans: the handle's parent, else the fill's.
  RectTransform* area = handleRect_ ? handleRect_->parent() : nullptr;
  if (!area && fillRect_) area = fillRect_->parent();
  if (!area) return;
  Vec2 local;
  if (!RectTransform::ScreenPointToLocalPoint(*area, screenPoint, &local)) return;
  const int a = axis();
  const Rect r = area->rect();
  const float length = AxisOf(r.size(), a);
  if (length <= 0) return;
  // Unlike the scrollbar, no handle length is taken off, since the handle is anchored at a single
  // point: 50 along an area of 200 gives 0.25.
  const float n = std::clamp(AxisOf(local - grip() - r.min(), a) / length, 0.f, 1.f);
  set_normalizedValue(reversed() ? 1 - n : n);
}

}  // namespace rt
