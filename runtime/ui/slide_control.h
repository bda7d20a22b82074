#pragma once
// What a scrollbar and a slider share: a value that moves along one direction of an area, a
// handle that shows it and keeps the pointer's grip while dragged, and the change event. Each
// control says how a value is constrained, how it is drawn and how a pointer maps to it.

#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"

namespace rt {

class RectTransform;

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class SlideControl : public Selectable, public IDragHandler {
 public:
  using Direction = SlideDirection;

  Event<float> onValueChanged;

  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void set_handleRect(RectTransform* handle);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  // The serialised "handleRect" and "direction", then "value" and "onValueChanged"; each
  // control puts its own fields around them.
  void HandleFields(FieldVisitor& f);
  void ValueFields(FieldVisitor& f);

  // 0 for the horizontal directions, 1 for the vertical ones.
  int axis() const;
  // True where the value grows towards the lower coordinates.
  bool reversed() const;
  void Set(float v, bool notify);
  virtual float Constrain(float v) const = 0;
  virtual void UpdateVisuals() = 0;
  // Moves the value to where the pointer holds the handle (grip() from its centre).
  virtual void FollowPointer(Vec2 screenPoint) = 0;
  Vec2 grip() const { return grip_; }

  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> handleRect_;

 private:
  Vec2 grip_{};
};

}  // namespace rt
