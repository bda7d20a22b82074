#pragma once
// Keys, axes, the pointer and typed text as game code reads them during a frame.
//
// A backend or the test driver queues raw events; the input phase of the next frame turns
// them into this frame's state, which holds for the whole frame:
// - GetKeyDown / GetKeyUp: pressed / released during the events of this frame; GetKey: held
//   after them. A key pressed and released within one frame is down, held and up in it.
// - GetAxis("Horizontal" / "Vertical"): -1, 0 or 1 from the arrow keys held, plus the analog
//   value last set for that axis (a gamepad hat or stick), clamped to -1..1.
// - The pointer (mouse button 0 or the first touch): position in screen pixels with the
//   origin at the lower left, and its button like a key. The pointer events themselves go to
//   the event system in the same phase.
// - inputString: the text typed during this frame, in order.

#include <array>
#include <bitset>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/input/key.h"

namespace rt {

class World;

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Text, Axis };
  Kind kind = Kind::KeyDown;
  Key key = Key::Escape;
  Vec2 position{};     // pointer events
  std::string text{};  // Text; Axis: the axis name
  float value = 0;     // Axis
};

// A pointer event as the event system receives it, in the order of the frame.
struct PointerInput {
  enum class Kind { Down, Move, Up };
  Kind kind;
  Vec2 position;
};

class InputSystem {
 public:
  explicit InputSystem(World& world);
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Any thread: the event joins the next frame's input.
  void Queue(InputEvent event);

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const { return down_[std::size_t(key)]; }
  bool GetKeyUp(Key key) const { return up_[std::size_t(key)]; }
  // "Horizontal" and "Vertical"; any other name is an error (logged once) and reads 0.
  float GetAxis(std::string_view axis);
  bool GetMouseButton(int button) const { return button == 0 && (pointerHeld_ || pointerUp_); }
  bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
  Vec2 mousePosition() const { return pointer_; }
  const std::string& inputString() const { return text_; }
  const std::vector<PointerInput>& pointerInputs() const { return pointerInputs_; }

 private:
  void BeginFrame();
  void Apply(const InputEvent& event);

  std::mutex mutex_;
  std::vector<InputEvent> queued_;

  std::bitset<kKeyCount> held_, down_, up_;
  std::map<std::string, float, std::less<>> analog_;
  std::set<std::string, std::less<>> unknownAxes_;
  Vec2 pointer_{};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  std::string text_;
  std::vector<PointerInput> pointerInputs_;
};

// The running world's input (throws std::logic_error when no world runs).
namespace Input {
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
float GetAxis(std::string_view axis);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 mousePosition();
const std::string& inputString();
}  // namespace Input

}  // namespace rt
