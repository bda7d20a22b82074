/*
 * Turns raw events into input state that holds for one frame. Queue appends under the mutex;
 * BeginFrame, run in the Input phase, takes the list, clears what lasts one frame and applies the
 * events in order. Held keys, the pointer's position and hold, and the analog values carry over
 * between frames. The functions in namespace Input forward to the running world's instance.
 */
#include "runtime/input/input.h"

#include <algorithm>

#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace rt {

InputSystem::InputSystem(World& world) {
  world.AddSystem(Phase::Input, "input", [this] { BeginFrame(); });
}

void InputSystem::Queue(InputEvent event) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(event));
}

bool InputSystem::GetKey(Key key) const {
  const std::size_t i = std::size_t(key);
  // A tap within one frame leaves held_ false but sets both down_ and up_, so it still reads as
  // held. Releasing a key held since an earlier frame sets only up_ and reads false.
  return held_[i] || (down_[i] && up_[i]);
}

float InputSystem::GetAxis(std::string_view axis) {
  float digital = 0;
  if (axis == "Horizontal") {
    digital =
        float(held_[std::size_t(Key::RightArrow)]) - float(held_[std::size_t(Key::LeftArrow)]);
  } else if (axis == "Vertical") {
    digital = float(held_[std::size_t(Key::UpArrow)]) - float(held_[std::size_t(Key::DownArrow)]);
  } else {
    // The insert succeeds only the first time, so each unknown name is logged once.
    if (unknownAxes_.insert(std::string(axis)).second) {
      Log::Error("unknown input axis \"" + std::string(axis) + "\"");
    }
    return 0;
  }
  auto it = analog_.find(axis);
  const float analog = it == analog_.end() ? 0 : it->second;
  // Right arrow plus an analog 0.5 makes 1.5 and reads 1; both arrows together cancel out.
  return std::clamp(digital + analog, -1.f, 1.f);
}

void InputSystem::BeginFrame() {
  std::vector<InputEvent> events;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short; events queued from here on wait for the next frame.
    events.swap(queued_);
  }
  down_.reset();
  up_.reset();
  pointerDown_ = pointerUp_ = false;
  text_.clear();
  pointerInputs_.clear();
  for (const InputEvent& e : events) Apply(e);
}

void InputSystem::Apply(const InputEvent& e) {
  const std::size_t k = std::size_t(e.key);
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
      // A repeated KeyDown for a held key changes nothing, so down_ marks only the real press.
      if (!held_[k]) held_[k] = down_[k] = true;
      break;
    case InputEvent::Kind::KeyUp:
      if (held_[k]) {
        held_[k] = false;
        up_[k] = true;
      }
      break;
    case InputEvent::Kind::PointerDown:
      if (pointerHeld_) break;  // one pointer: a second press without a release is ignored
      pointer_ = e.position;
      pointerHeld_ = pointerDown_ = true;
      pointerInputs_.push_back({PointerInput::Kind::Down, e.position});
      break;
    case InputEvent::Kind::PointerMove:
      pointer_ = e.position;
      pointerInputs_.push_back({PointerInput::Kind::Move, e.position});
      break;
    case InputEvent::Kind::PointerUp:
      if (!pointerHeld_) break;
      pointer_ = e.position;
      pointerHeld_ = false;
      pointerUp_ = true;
      pointerInputs_.push_back({PointerInput::Kind::Up, e.position});
      break;
    case InputEvent::Kind::Text:
      text_ += e.text;
      break;
    case InputEvent::Kind::Axis:
      analog_[e.text] = e.value;
      break;
  }
}

namespace {
InputSystem& Current() {
  // The first call creates the instance, which then joins the Input phase.
  return World::Get().Extension<InputSystem>();
}
}  // namespace

namespace Input {
bool GetKey(Key key) {
  return Current().GetKey(key);
}
bool GetKeyDown(Key key) {
  return Current().GetKeyDown(key);
}
bool GetKeyUp(Key key) {
  return Current().GetKeyUp(key);
}
float GetAxis(std::string_view axis) {
  return Current().GetAxis(axis);
}
bool GetMouseButton(int button) {
  return Current().GetMouseButton(button);
}
bool GetMouseButtonDown(int button) {
  return Current().GetMouseButtonDown(button);
}
bool GetMouseButtonUp(int button) {
  return Current().GetMouseButtonUp(button);
}
Vec2 mousePosition() {
  return Current().mousePosition();
}
const std::string& inputString() {
  return Current().inputString();
}
}  // namespace Input

}  // namespace rt
