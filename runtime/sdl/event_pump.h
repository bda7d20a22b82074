#pragma once
// Hands SDL's events to a world: keys, the pointer and typed text go to its input queue, the
// window's size to its screen, minimising and focus to its application state, and closing the
// window asks the application to quit.
//
// The pointer is the left mouse button or the first finger, in screen pixels with the origin
// at the lower left (pixel centres). Mouse events that SDL makes up from touches are dropped,
// since the touches themselves arrive. Key repeats are dropped: a held key is one press. The
// back key is Escape; a TV remote sends the arrows, Return, Escape, Home and Menu. A gamepad
// hat drives the "Horizontal" and "Vertical" axes.

#include <SDL.h>

#include <map>
#include <optional>

#include "runtime/input/input.h"
#include "runtime/sdl/render_target.h"
#include "runtime/sdl/subsystem.h"

namespace rt {
class World;
}

namespace rt::sdl {

// The runtime's key for an SDL key, if it is one the runtime knows.
std::optional<Key> KeyFromSdl(SDL_Keycode key);

class EventPump {
 public:
  // `window`: the window whose events count (its renderer's output size is the screen).
  EventPump(SDL_Window* window, const RenderTarget& target);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Takes every pending event; they reach the world's scripts in its next frame (input) or
  // at once (screen size, pause, focus, quit). Safe to call with no world attached: nothing
  // happens then but the queue drains.
  void Drain(World* world);
  // One event, as Drain hands it over.
  void Handle(const SDL_Event& event, World& world);

 private:
  Vec2 ToScreen(float windowX, float windowY) const;
  void SyncScreenSize(World& world) const;
  void OnWindowEvent(const SDL_WindowEvent& event, World& world);
  void OnHat(Uint8 hat, InputSystem& input);

  SDL_Window* window_;
  const RenderTarget& target_;
  Subsystem joysticks_{SDL_INIT_JOYSTICK};
  std::map<SDL_JoystickID, SDL_Joystick*> openJoysticks_;
  std::optional<SDL_FingerID> finger_;  // the finger that acts as the pointer
};

}  // namespace rt::sdl
