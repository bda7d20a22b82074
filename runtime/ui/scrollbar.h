#pragma once
// A scrollbar: a handle that slides along its parent (the sliding area). `size` is the
// handle's share of the area (the visible share of a scroll view's content) and `value` its
// place, 0 at the start of the direction and 1 at its end; with numberOfSteps above 1 the
// value snaps to that many evenly spaced places. Dragging the handle (or anywhere on the bar)
// moves it while the bar can be used. Every change of the value runs onValueChanged.

#include "runtime/core/event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/slide_direction.h"

namespace rt {

class RectTransform;

class Scrollbar : public Selectable, public IDragHandler {
  RT_COMPONENT(Scrollbar, Selectable)

 public:
  using Direction = SlideDirection;

  Event<float> onValueChanged;

  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void set_size(float s);
  int numberOfSteps() const { return numberOfSteps_; }
  void set_numberOfSteps(int steps);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void set_handleRect(RectTransform* handle);

  void Fields(FieldVisitor& f) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  int axis() const { return SlideAxis(direction_); }
  bool reversed() const { return SlideReversed(direction_); }
  void Set(float v, bool notify);
  void UpdateVisuals();
  // Moves the handle so that the pointer keeps its grip on it.
  void FollowPointer(Vec2 screenPoint);

  float value_ = 0;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> handleRect_;
  Vec2 grip_{};  // where on the handle the pointer took it, from its centre
};

// The value snapped to one of `steps` evenly spaced places between 0 and 1 (steps > 1).
float SnapToSteps(float value, int steps);

}  // namespace rt
