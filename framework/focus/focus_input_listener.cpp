/*
 * Polls the keys and axes on each Update and raises the matching events. Directions pass through
 * Edge, whose held flags last from one update to the next, while the other keys raise their events
 * directly.
 */
#include "framework/focus/focus_input_listener.h"

#include <algorithm>

#include "runtime/core/time.h"
#include "runtime/input/input.h"

namespace xq::ZPlugin::Focus {
namespace {

// Raises the event once when the push starts; the flag holds it until the push ends.
void Edge(bool pushed, bool& held, rt::Event<>& event) {
  if (!pushed) {
    held = false;
  } else if (!held) {
    held = true;
    event.Invoke();
  }
}

}  // namespace

void FocusInputListener::Update() {
  using rt::Key;
  using rt::Input::GetAxis;
  using rt::Input::GetKeyDown;
  using rt::Input::GetKeyUp;
  // Starts at 0 and stops at kOkInterval, so reaching the cap means that enough time has passed
  // since the last accepted OK release.
  delayTime = std::min(delayTime + rt::Time::unscaledDeltaTime(), kOkInterval);
  const float horizontal = GetAxis("Horizontal");
  const float vertical = GetAxis("Vertical");
  // An arrow key counts as pushed only in the frame of its release, an axis for as long as it
  // stays at or past the threshold.
  Edge(GetKeyUp(Key::RightArrow) || horizontal >= kAxisThreshold, IsRight, OnRight);
  Edge(GetKeyUp(Key::UpArrow) || vertical >= kAxisThreshold, IsUp, OnUp);
  Edge(GetKeyUp(Key::LeftArrow) || horizontal <= -kAxisThreshold, IsLeft, OnLeft);
  Edge(GetKeyUp(Key::DownArrow) || vertical <= -kAxisThreshold, IsDown, OnDown);
  if (GetKeyDown(Key::Return)) OnPointerDown.Invoke();
  // A release that comes too early is dropped, not delayed.
  if (GetKeyUp(Key::Return) && delayTime >= kOkInterval) {
    delayTime = 0;
    OnPointerUp.Invoke();
  }
  if (GetKeyDown(Key::Escape)) OnBackDown.Invoke();
  if (GetKeyUp(Key::Escape)) OnBackUp.Invoke();
  if (GetKeyUp(Key::Menu) || GetKeyUp(Key::RightControl)) OnMenu.Invoke();
  if (GetKeyUp(Key::Home)) OnHome.Invoke();
}

}  // namespace xq::ZPlugin::Focus
