#pragma once
// Pointer events and the interfaces of the components that receive them. A component takes
// part by deriving from the interfaces it handles; only active and enabled behaviours
// receive events.

#include "runtime/core/math.h"
#include "runtime/core/ref.h"

namespace rt {

class GameObject;

struct PointerEventData {
  Vec2 position{};       // screen pixels, origin at the lower left
  Vec2 delta{};          // since the last pointer event
  Vec2 pressPosition{};  // where the press began
  int button = 0;
  Ref<GameObject> pointerPress;     // what took the press (its down or click handler)
  Ref<GameObject> rawPointerPress;  // what the press hit
  Ref<GameObject> pointerDrag;      // the drag handler of the press
  Ref<GameObject> pointerEnter;     // what the pointer is over
  bool dragging = false;
  bool eligibleForClick = false;  // false once a drag began
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
  static void Send(IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); }
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
  static void Send(IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); }
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
  static void Send(IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
  static void Send(IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); }
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
  static void Send(IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); }
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
  static void Send(IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); }
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
  static void Send(IDragHandler& h, PointerEventData& d) { h.OnDrag(d); }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
  static void Send(IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); }
};

// Lets a component refuse hits inside its object's rect (a round button, a board's squares).
// Asked for the graphics of its object and of the objects below it.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

}  // namespace rt
