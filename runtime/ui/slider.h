#pragma once
// A slider: a value between minValue and maxValue (whole numbers only, when asked), shown by a
// fill rect that grows from the start of the direction and a handle at the value's place,
// both inside their parents. Pressing or dragging on it moves the value to the pointer while
// it can be used (a press on the handle keeps its grip). Every change runs onValueChanged.

#include "runtime/core/event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/slide_direction.h"

namespace rt {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
  RT_COMPONENT(Slider, Selectable)

 public:
  using Direction = SlideDirection;

  Event<float> onValueChanged;

  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value's place between the ends, 0..1.
  float normalizedValue() const;
  void set_normalizedValue(float n);

  float minValue() const { return minValue_; }
  void set_minValue(float v);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  RectTransform* fillRect() const { return fillRect_.get(); }
  void set_fillRect(RectTransform* fill);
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
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(Vec2 screenPoint);

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_, handleRect_;
  Vec2 grip_{};
};

}  // namespace rt
