/*
 * Polls SDL's queue and translates each event for one world. Keys, text, pointer and hat events
 * become InputEvents in the world's input queue, while quit, resize, pause and focus act on the
 * world during the call. Mouse and finger positions share one conversion to screen pixels. Two
 * things persist between events: which finger is the pointer, and which joysticks are open.
 */
#include "runtime/sdl/event_pump.h"

#include "runtime/core/world.h"

namespace rt::sdl {

std::optional<Key> KeyFromSdl(SDL_Keycode key) {
  // Relies on letters and digits being consecutive both in SDL's keycodes and in Key: SDLK_c is 2
  // past SDLK_a and so gives Key::A + 2, which is Key::C.
  if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return Key(int(Key::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_HOME:
    case SDLK_AC_HOME:
      return Key::Home;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return Key::Menu;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return std::nullopt;
  }
}

EventPump::EventPump(SDL_Window* window, const RenderTarget& target)
    : window_(window), target_(target) {}

EventPump::~EventPump() {
  // Runs before the members are destroyed, so the joysticks close while joysticks_ still exists.
  for (const auto& [id, joystick] : openJoysticks_) SDL_JoystickClose(joystick);
}

void EventPump::Drain(World* world) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (world) Handle(event, *world);
  }
}

// Scales window units to output pixels and flips y, with the half added to hit the pixel's centre.
// In a 540x960 window with a 1080x1920 output, (0, 0) becomes (1, 1919). A window dimension of
// zero uses a scale of 1 instead of dividing by it.
Vec2 EventPump::ToScreen(float windowX, float windowY) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const SDL_Point out = target_.size();
  const float sx = ww > 0 ? float(out.x) / float(ww) : 1.f;
  const float sy = wh > 0 ? float(out.y) / float(wh) : 1.f;
  return {(windowX + 0.5f) * sx, float(out.y) - (windowY + 0.5f) * sy};
}

void EventPump::SyncScreenSize(World& world) const {
  const SDL_Point out = target_.size();
  ScreenState& screen = world.screen();
  // An empty output leaves the last usable size in place, and an unchanged size does not set the
  // screen again.
  if (out.x > 0 && out.y > 0 && (out.x != screen.width() || out.y != screen.height())) {
    screen.Set(out.x, out.y, {}, screen.dpi());
  }
}

void EventPump::OnWindowEvent(const SDL_WindowEvent& event, World& world) {
  if (event.windowID != SDL_GetWindowID(window_)) return;
  switch (event.event) {
    // SDL sends this for any change of size, including those made by the program, whereas its
    // RESIZED event covers only outside changes.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SyncScreenSize(world);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      world.SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window can come back maximised, so both events end the pause.
    case SDL_WINDOWEVENT_MAXIMIZED:
      world.SetPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      world.SetFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      world.SetFocused(false);
      break;
    default:
      break;
  }
}

// A hat event carries the whole state of the hat, so both axes are queued each time: right and up
// together give 1 and 1, and a centred hat gives 0 and 0, which releases the axes.
void EventPump::OnHat(Uint8 hat, InputSystem& input) {
  const float x = (hat & SDL_HAT_RIGHT) ? 1.f : (hat & SDL_HAT_LEFT) ? -1.f : 0.f;
  const float y = (hat & SDL_HAT_UP) ? 1.f : (hat & SDL_HAT_DOWN) ? -1.f : 0.f;
  input.Queue({.kind = InputEvent::Kind::Axis, .text = "Horizontal", .value = x});
  input.Queue({.kind = InputEvent::Kind::Axis, .text = "Vertical", .value = y});
}

void EventPump::Handle(const SDL_Event& event, World& world) {
  InputSystem& input = world.Extension<InputSystem>();
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_QUIT:
      world.app().RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(event.window, world);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) break;
      // Keys without a runtime equivalent are ignored.
      if (const auto key = KeyFromSdl(event.key.keysym.sym)) {
        input.Queue({.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, .key = *key});
      }
      break;
    case SDL_TEXTINPUT:
      input.Queue({.kind = Kind::Text, .text = event.text.text});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input.Queue({.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                   .position = ToScreen(float(event.button.x), float(event.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Sent whether or not a button is held, which is what hovering needs.
      input.Queue({.kind = Kind::PointerMove,
                   .position = ToScreen(float(event.motion.x), float(event.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down claims the pointer and keeps it until it lifts.
      if (event.type == SDL_FINGERDOWN && !finger_) finger_ = event.tfinger.fingerId;
      // Drops other fingers. An empty finger_ also compares unequal, so motion or lifting without
      // a claimed finger is dropped too.
      if (finger_ != event.tfinger.fingerId) break;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      // SDL gives touch positions as fractions of the window, so they are turned into window units
      // first: 0.5 across a width of 540 is 270.
      const Vec2 at = ToScreen(event.tfinger.x * float(ww), event.tfinger.y * float(wh));
      const Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                        : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                     : Kind::PointerMove;
      input.Queue({.kind = kind, .position = at});
      // Cleared only after the PointerUp is queued. A finger still resting on the screen does not
      // take over; the next one to come down does.
      if (event.type == SDL_FINGERUP) finger_.reset();
      break;
    }
    case SDL_JOYDEVICEADDED:
      if (SDL_Joystick* joystick = SDL_JoystickOpen(event.jdevice.which)) {
        // Keyed by instance id because the added event's `which` is a device index, while the
        // removed event's `which` is an instance id.
        openJoysticks_.emplace(SDL_JoystickInstanceID(joystick), joystick);
      }
      break;
    case SDL_JOYDEVICEREMOVED:
      if (const auto it = openJoysticks_.find(event.jdevice.which); it != openJoysticks_.end()) {
        SDL_JoystickClose(it->second);
        openJoysticks_.erase(it);
      }
      break;
    case SDL_JOYHATMOTION:
      // Only the first hat counts, so a second one cannot overwrite the same two axes.
      if (event.jhat.hat == 0) OnHat(event.jhat.value, input);
      break;
    default:
      break;
  }
}

}  // namespace rt::sdl
