/*
 * Feeds hand-made SDL events to an `EventPump` and checks what the world's `InputSystem` reports.
 * The events bypass SDL's queue: `Deliver` hands them straight to the pump and then steps the
 * world once. All events of one call therefore share a frame, and the down and up queries answer
 * for the latest call only. The window is 200 by 100, which the expected pointer positions are
 * worked out from.
 */
#include "runtime/sdl/event_pump.h"

#include <gtest/gtest.h>

#include "runtime/sdl/window.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

class EventPumpTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    std::string error;
    window_ = Window::Open({.width = 200, .height = 100}, &error);
    ASSERT_TRUE(window_) << error;
    pump_ = std::make_unique<EventPump>(window_->window(), *window_);
    SDL_PumpEvents();
    // Opening a window makes SDL queue events of its own; pumping first gathers them so that the
    // flush removes them too.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Hands the events to the world and runs the frame that takes them in.
  void Deliver(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) pump_->Handle(e, world_.world());
    world_.Step();
  }

  InputSystem& input() { return world_.world().Extension<InputSystem>(); }

  // Only the keycode is set and the scancode stays zero, so the mapping has to work from `sym`. A
  // nonzero `repeat` marks a key-down that the system produced because the key is held.
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }
  // SDL keeps motion and button data in different union members, so the type decides which fields
  // are written. `button` has no effect on a motion event.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0,
                         Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = button;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, with y growing downwards.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }

  rt::test::World world_;
  std::unique_ptr<Window> window_;
  // Declared after the window it is built on, so it is destroyed first.
  std::unique_ptr<EventPump> pump_;
};

TEST_F(EventPumpTest, RemoteAndKeyboardKeysMapToTheRuntimesKeys) {
  const struct {
    SDL_Keycode sdl;
    Key key;
  } cases[] = {
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_AC_BACK, Key::Escape},
      {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::KeypadEnter},
      {SDLK_UP, Key::UpArrow},
      {SDLK_DOWN, Key::DownArrow},
      {SDLK_LEFT, Key::LeftArrow},
      {SDLK_RIGHT, Key::RightArrow},
      {SDLK_HOME, Key::Home},
      {SDLK_MENU, Key::Menu},
      {SDLK_APPLICATION, Key::Menu},
      {SDLK_RCTRL, Key::RightControl},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_DELETE, Key::Delete},
      {SDLK_TAB, Key::Tab},
      {SDLK_a, Key::A},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Alpha0},
      {SDLK_9, Key::Alpha9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
  }
  // A key without a counterpart gives no value instead of a default key. Right control is mapped
  // while left control is not.
  EXPECT_EQ(KeyFromSdl(SDLK_F5), std::nullopt);
  EXPECT_EQ(KeyFromSdl(SDLK_LCTRL), std::nullopt);
}

TEST_F(EventPumpTest, AHeldKeyIsOnePressWhateverItRepeats) {
  Deliver({KeyEvent(SDL_KEYDOWN, SDLK_RIGHT)});
  EXPECT_TRUE(input().GetKeyDown(Key::RightArrow));
  EXPECT_EQ(input().GetAxis("Horizontal"), 1);
  // Repeats of a key already down keep it held but do not make a second press.
  Deliver({KeyEvent(SDL_KEYDOWN, SDLK_RIGHT, 1), KeyEvent(SDL_KEYDOWN, SDLK_RIGHT, 1)});
  EXPECT_FALSE(input().GetKeyDown(Key::RightArrow));
  EXPECT_TRUE(input().GetKey(Key::RightArrow));
  Deliver({KeyEvent(SDL_KEYUP, SDLK_RIGHT)});
  EXPECT_TRUE(input().GetKeyUp(Key::RightArrow));
  // The axis falls back to 0 in the same frame as the release, with no easing out.
  EXPECT_EQ(input().GetAxis("Horizontal"), 0);
}

TEST_F(EventPumpTest, MousePositionsAreScreenPixelsFromTheLowerLeft) {
  Deliver({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  // The position is the centre of the pixel with y turned over: x is 10 + 0.5 = 10.5 and y is 100
  // - 20 - 0.5 = 79.5.
  EXPECT_EQ(input().mousePosition(), (Vec2{10.5f, 79.5f}));
  Deliver({Mouse(SDL_MOUSEMOTION, 199, 0), Mouse(SDL_MOUSEBUTTONUP, 199, 0)});
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  // Motion and release stay separate entries, in the order they came, even within one frame.
  ASSERT_EQ(input().pointerInputs().size(), 2u);
  EXPECT_EQ(input().pointerInputs()[0].position, (Vec2{199.5f, 99.5f}));
  // Other buttons are not the pointer.
  Deliver({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)});
  EXPECT_FALSE(input().GetMouseButtonDown(0));
}

TEST_F(EventPumpTest, TheFirstFingerIsThePointerAndMouseEchoesOfTouchesAreDropped) {
  Deliver({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
           Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)});
  // Finger 7 lands at 0.25 * 200 = 50, the very spot of the mouse echo, so the position could not
  // show whether the echo was dropped. The count does: neither the echo nor the second finger adds
  // an entry.
  ASSERT_EQ(input().pointerInputs().size(), 1u);
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_NEAR(input().mousePosition().x, 50.5f, 0.01);
  EXPECT_NEAR(input().mousePosition().y, 49.5f, 0.01);
  Deliver({Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
           Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  // Lifting finger 8 adds nothing, as it never was the pointer; the two entries are the move and
  // the lift of finger 7.
  ASSERT_EQ(input().pointerInputs().size(), 2u);
  EXPECT_NEAR(input().pointerInputs()[1].position.x, 100.5f, 0.01);
}

TEST_F(EventPumpTest, TypedTextAndTheGamepadHatReachInput) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "象棋", sizeof(text.text.text));
  SDL_Event hat{};
  hat.type = SDL_JOYHATMOTION;
  // A diagonal moves both axes at once. A hat event carries the whole state, so the centred value
  // later is the release.
  hat.jhat.value = SDL_HAT_LEFTUP;
  Deliver({text, hat});
  EXPECT_EQ(input().inputString(), "象棋");
  EXPECT_EQ(input().GetAxis("Horizontal"), -1);
  EXPECT_EQ(input().GetAxis("Vertical"), 1);
  hat.jhat.value = SDL_HAT_CENTERED;
  Deliver({hat});
  EXPECT_EQ(input().GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace rt::sdl::test
