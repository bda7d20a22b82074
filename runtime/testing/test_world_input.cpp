// The test world's input: driver calls that press, drag and type as a person would.

#include <algorithm>

#include "runtime/core/gameobject.h"
#include "runtime/input/input.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/execute_events.h"
#include "runtime/ui/graphic.h"

namespace rt::test {
namespace {

InputSystem& InputOf(rt::World& w) {
  w.Extension<EventSystem>();  // pointer input needs someone to deliver it
  return w.Extension<InputSystem>();
}

void QueuePointer(rt::World& w, InputEvent::Kind kind, Vec2 at) {
  InputOf(w).Queue({.kind = kind, .position = at});
}

void QueueKey(rt::World& w, InputEvent::Kind kind, rt::Key key) {
  InputOf(w).Queue({.kind = kind, .key = key});
}

// Where a press on `path` lands, after checking that it reaches the object.
template <class... Handlers>
Vec2 PressPoint(rt::World& w, const World& driver, std::string_view path) {
  // Each check throws with its own reason and nothing is queued here, so a refused press leaves no
  // input behind.
  const std::string name(path);
  GameObject* go = driver.Find(path);
  if (!go) throw DriverError("not clickable: no object " + name);
  if (!go->activeInHierarchy()) throw DriverError("not clickable: " + name + " is inactive");
  CanvasSystem& canvases = w.Extension<CanvasSystem>();
  // Root canvases get their screen-sized rects in the layout phase. Fitting them now makes the
  // corners below match the current screen even when no frame has run since it changed.
  canvases.FitRootCanvases();
  const Vec2 at = BoundsOf(go->transform().GetWorldCorners()).center();
  GameObject* hit = canvases.Raycast(at);
  if (!hit) throw DriverError("not clickable: nothing takes hits at " + name);
  // The front-most graphic may be the object or a descendant, such as the label inside a button; a
  // hit elsewhere means something covers it.
  if (!hit->transform().IsChildOf(&go->transform())) {
    throw DriverError("not clickable: covered by " + hit->path());
  }
  // The fold is true only when none of the listed handler types is found from the hit object; one
  // of them is enough to accept the press.
  if ((!ExecuteEvents::GetEventHandler<Handlers>(hit) && ...)) {
    throw DriverError("not clickable: nothing at " + name + " handles it");
  }
  return at;
}

}  // namespace

void World::Click(std::string_view path) {
  const Vec2 at = PressPoint<IPointerDownHandler, IPointerClickHandler>(*world_, *this, path);
  ClickAt(at);
}

void World::ClickRaw(GameObject* go) {
  // The handlers run inside this call, with no queue and no step, so their effects are visible on
  // return.
  if (!go) throw DriverError("not clickable: no object");
  PointerEventData data;
  data.position = data.pressPosition = BoundsOf(go->transform().GetWorldCorners()).center();
  data.rawPointerPress = go;
  data.eligibleForClick = true;
  // The object that took the press also receives the release and the click. When none took it, the
  // click handler stands in, and without either the call ends quietly.
  GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, data);
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
  if (!press) return;
  data.pointerPress = press;
  ExecuteEvents::Execute<IPointerUpHandler>(press, data);
  ExecuteEvents::Execute<IPointerClickHandler>(press, data);
}

void World::ClickAt(Vec2 at) {
  // Both events wait in the queue for the same frame, press first; the caller has to step before
  // anything reacts.
  QueuePointer(*world_, InputEvent::Kind::PointerDown, at);
  QueuePointer(*world_, InputEvent::Kind::PointerUp, at);
}

void World::Key(rt::Key key) {
  QueueKey(*world_, InputEvent::Kind::KeyDown, key);
  QueueKey(*world_, InputEvent::Kind::KeyUp, key);
}

void World::KeyDown(rt::Key key) {
  QueueKey(*world_, InputEvent::Kind::KeyDown, key);
}

void World::KeyUp(rt::Key key) {
  QueueKey(*world_, InputEvent::Kind::KeyUp, key);
}

void World::Axis(std::string_view axis, float value) {
  InputOf(*world_).Queue(
      {.kind = InputEvent::Kind::Axis, .text = std::string(axis), .value = value});
}

void World::Drag(std::string_view path, Vec2 delta, int frames) {
  // At least one move is made, which also keeps the division below from dividing by zero.
  frames = std::max(frames, 1);
  // Checked before the first event is queued, so a failure cannot leave the pointer held down.
  const Vec2 from =
      PressPoint<IPointerDownHandler, IPointerClickHandler, IDragHandler>(*world_, *this, path);
  QueuePointer(*world_, InputEvent::Kind::PointerDown, from);
  Step();
  for (int i = 1; i <= frames; ++i) {
    // Each position is measured from the start, not added to the last one, so rounding does not
    // build up. A delta of 90 pixels over 3 frames moves to 30, 60 and 90, and with press and
    // release takes 5 frames.
    QueuePointer(*world_, InputEvent::Kind::PointerMove, from + delta * (float(i) / float(frames)));
    Step();
  }
  QueuePointer(*world_, InputEvent::Kind::PointerUp, from + delta);
  Step();
}

}  // namespace rt::test
