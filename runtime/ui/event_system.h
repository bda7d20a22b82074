#pragma once
// Turns the frame's pointer input into events on the objects under the pointer (in the input
// phase, right after the input system).
//
// - Press: the front-most graphic hit is what the press hit; the nearest object from there
//   upwards with a pointer-down handler takes the press (or, without one, the nearest with a
//   click handler), gets OnPointerDown and becomes the selected object; the nearest with a
//   drag handler is kept for a drag.
// - Move while pressed: once the pointer is `dragThreshold` pixels from where the press
//   began, the drag handler gets OnBeginDrag and from then on OnDrag for every move; the
//   press is then no longer a click (the press target gets OnPointerUp at once when it is not
//   the drag handler).
// - Release: the press target gets OnPointerUp; it gets OnPointerClick when no drag began and
//   the release is over the same click handler; a drag ends with OnEndDrag.
// - Enter and exit (only with hover on, as with a mouse): every move sends OnPointerExit to
//   the objects the pointer left and OnPointerEnter to those it entered, ancestors included.

#include "runtime/core/gameobject.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/ui/pointer_events.h"

namespace rt {

class World;
struct PointerInput;

class EventSystem {
 public:
  explicit EventSystem(World& world);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  float dragThreshold = 10;  // pixels
  bool hover = false;        // send enter and exit events (a desktop mouse)

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  bool pressed() const { return pressed_; }

  // One pointer event, as the input phase hands them over.
  void Process(const PointerInput& input);

 private:
  void Down(Vec2 position);
  void Move(Vec2 position);
  void Up(Vec2 position);
  void UpdateHover(GameObject* over);

  World& world_;
  PointerEventData data_;
  bool pressed_ = false;
  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
};

}  // namespace rt
