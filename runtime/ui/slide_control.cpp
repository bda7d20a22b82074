/*
 * Runs the value and the pointer grip for controls with a sliding handle. Value changes meet in
 * Set, which leaves limits and drawing to the derived control. A press records the grip, which
 * later drags use through FollowPointer.
 */
#include "runtime/ui/slide_control.h"

#include "runtime/core/rect_transform.h"

namespace rt {

void SlideControl::HandleFields(FieldVisitor& f) {
  f("handleRect", handleRect_, Optional);
  f("direction", direction_, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}

void SlideControl::ValueFields(FieldVisitor& f) {
  f("value", value_);
  f("onValueChanged", onValueChanged);
}

int SlideControl::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool SlideControl::reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void SlideControl::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void SlideControl::set_handleRect(RectTransform* handle) {
  handleRect_ = handle;
  UpdateVisuals();
}

void SlideControl::OnEnable() {
  Selectable::OnEnable();
  // Fields writes value_ without limits, so it is constrained and drawn here, with no change
  // event.
  Set(value_, false);
}

void SlideControl::Set(float v, bool notify) {
  const float next = Constrain(v);
  // Compared after constraining, so a drag within one snapping step raises no event. The value is
  // stored first, so listeners read the new one.
  const bool changed = next != value_;
  value_ = next;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void SlideControl::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != 0 || !IsInteractable()) return;
  grip_ = {};
  // A press on the handle keeps its grip; one beside it brings the handle's centre there.
  RectTransform* handle = handleRect_.get();
  Vec2 local;
  if (handle && RectTransform::ScreenPointToLocalPoint(*handle, data.position, &local) &&
      handle->rect().Contains(local)) {
    // A press 3 right of the handle's centre stores 3, so the handle doesn't jump.
    grip_ = local - handle->rect().center();
    return;
  }
  FollowPointer(data.position);
}

void SlideControl::OnDrag(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  FollowPointer(data.position);
}

}  // namespace rt
