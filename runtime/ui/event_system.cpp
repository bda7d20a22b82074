/*
 * Follows one pointer from press to release and sends the matching events. Down finds the press
 * and drag targets and stores them in `data_`; Move and Up work from those stored targets, so a
 * drag keeps its handler wherever the pointer goes. Handlers may destroy objects, so targets are
 * held as refs and read again between steps.
 */
#include "runtime/ui/event_system.h"

#include <cmath>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/input/input.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/execute_events.h"

namespace rt {
namespace {

float Distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Runs from `go` itself up to its root; null gives an empty chain.
std::vector<GameObject*> SelfAndAncestors(GameObject* go) {
  std::vector<GameObject*> chain;
  for (RectTransform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    chain.push_back(t->gameObject());
  }
  return chain;
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* go) {
  for (const GameObject* g : chain) {
    if (g == go) return true;
  }
  return false;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
  InputSystem& input = world.Extension<InputSystem>();  // registered first: it runs first
  world.AddSystem(Phase::Input, "pointer events", [this, &input] {
    for (const PointerInput& p : input.pointerInputs()) Process(p);
  });
}

void EventSystem::Process(const PointerInput& input) {
  switch (input.kind) {
    case PointerInput::Kind::Down:
      Down(input.position);
      break;
    case PointerInput::Kind::Move:
      Move(input.position);
      break;
    case PointerInput::Kind::Up:
      Up(input.position);
      break;
  }
}

void EventSystem::Down(Vec2 position) {
  // A second press before the release is ignored, so the targets of the first stay in place.
  if (pressed_) return;
  GameObject* hit = world_.Extension<CanvasSystem>().Raycast(position);
  UpdateHover(hit);
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = position;
  data_.rawPointerPress = hit;
  data_.pointerEnter = hit;
  data_.eligibleForClick = true;
  pressed_ = true;
  GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, data_);
  // An object that handles only clicks still has to be the press target, or Up could not match the
  // release to it.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  data_.pointerPress = press;
  data_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  // A press that finds no handler clears the selection.
  selected_ = press;
}

void EventSystem::Move(Vec2 position) {
  // Must come before the position is overwritten, or the delta would be zero.
  data_.delta = position - data_.position;
  data_.position = position;
  if (hover) UpdateHover(world_.Extension<CanvasSystem>().Raycast(position));
  if (!pressed_) return;
  GameObject* drag = data_.pointerDrag.get();
  // With a threshold of 10, a press at (0,0) becomes a drag at (6,8), exactly 10 away, but not at
  // (6,7), about 9.2.
  if (drag && !data_.dragging && Distance(position, data_.pressPosition) >= dragThreshold) {
    data_.dragging = true;
    data_.eligibleForClick = false;
    GameObject* press = data_.pointerPress.get();
    if (press && press != drag) {
      ExecuteEvents::Execute<IPointerUpHandler>(press, data_);
      // Cleared so that Up does not send a second OnPointerUp. When one object is both press and
      // drag target, it keeps the press and gets that event on release.
      data_.pointerPress = nullptr;
    }
    ExecuteEvents::Execute<IBeginDragHandler>(drag, data_);
  }
  // Read again because OnBeginDrag may have destroyed the object. The move that starts a drag also
  // sends its first OnDrag.
  if (data_.dragging && (drag = data_.pointerDrag.get())) {
    ExecuteEvents::Execute<IDragHandler>(drag, data_);
  }
}

void EventSystem::Up(Vec2 position) {
  if (!pressed_) return;
  // A release at a new place counts as a move first, so a jump past the threshold starts a drag
  // and cancels the click.
  if (position != data_.position) Move(position);
  pressed_ = false;
  GameObject* over = world_.Extension<CanvasSystem>().Raycast(position);
  data_.pointerEnter = over;
  if (GameObject* press = data_.pointerPress.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, data_);
    // Compares handlers, not hit graphics: pressing a button's label and releasing on its icon is
    // still a click.
    if (data_.eligibleForClick &&
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == press) {
      ExecuteEvents::Execute<IPointerClickHandler>(press, data_);
    }
  }
  if (data_.dragging) {
    if (GameObject* drag = data_.pointerDrag.get()) {
      ExecuteEvents::Execute<IEndDragHandler>(drag, data_);
    }
  }
  data_.dragging = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
}

void EventSystem::UpdateHover(GameObject* over) {
  if (!hover) return;
  const std::vector<GameObject*> before = SelfAndAncestors(hovered_.get());
  const std::vector<GameObject*> after = SelfAndAncestors(over);
  hovered_ = over;
  // Held as refs because an earlier handler in the loop may destroy a later object. Exits run from
  // the innermost object outwards, enters from the root inwards. Moving from A to B under one
  // panel sends A an exit and B an enter, and the panel nothing.
  const std::vector<Ref<GameObject>> left(before.begin(), before.end());
  const std::vector<Ref<GameObject>> entered(after.rbegin(), after.rend());
  for (const Ref<GameObject>& go : left) {
    if (go && !Contains(after, go.get()))
      ExecuteEvents::Execute<IPointerExitHandler>(go.get(), data_);
  }
  for (const Ref<GameObject>& go : entered) {
    if (go && !Contains(before, go.get()))
      ExecuteEvents::Execute<IPointerEnterHandler>(go.get(), data_);
  }
}

}  // namespace rt
