// The remote control's keys as the desktop window delivers them (SDL's offscreen driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/sdl/desktop.h"
#include "tests/framework/focus/focus_fixture.h"

namespace xq::testing {
namespace {

class DesktopFocus : public FocusTest {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    std::string error;
    desktop = rt::sdl::Desktop::Open({}, &error);
    ASSERT_TRUE(desktop) << error;
    desktop->Attach(w.world());
  }
  void TearDown() override { desktop.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) desktop->Frame(1.0 / 60);
  }
  // A press and a release pushed as the window's events, then a frame for each.
  void Tap(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.windowID = SDL_GetWindowID(desktop->window());
      SDL_PushEvent(&e);
      Frames(1);
    }
    Frames(1);
  }

  std::unique_ptr<rt::sdl::Desktop> desktop;
};

TEST_F(DesktopFocus, ArrowsMoveTheFocusAndReturnClicks) {
  rt::GameObject* scope = Scope("Screen");
  Item(scope, "A", {-150, 0})->FirstFocus = true;
  Item(scope, "B", {150, 0});
  Frames(10);
  ASSERT_EQ(Current(), "A");
  Tap(SDLK_RIGHT);
  EXPECT_EQ(Current(), "B");
  Tap(SDLK_RETURN);
  EXPECT_EQ(clicks["B"], 1);
  Tap(SDLK_LEFT);
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(clicks["A"], 0);
}

}  // namespace
}  // namespace xq::testing
