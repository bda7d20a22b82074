/*
 * Opens a desktop window for each test, attaches a test world to it and checks what passes between
 * the two: size, quit, pause and focus, drawing and sound. A test attaches its own local world,
 * then drives it with `Frame` or `Run`, after changing the window or queuing SDL events. What the
 * world saw is read back from the static `Screen`, the app state, the log or a journal of
 * callbacks. The test body ends before `TearDown`, so a world is destroyed ahead of the desktop it
 * was attached to.
 */
#include "runtime/sdl/desktop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/assets/audio_clip.h"
#include "runtime/assets/resources.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/screen.h"
#include "runtime/input/input.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/recorder.h"
#include "tests/runtime/sdl/sdl_fixture.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::sdl::test {
namespace {

using rt::testing::Journal;
using rt::testing::Only;
using rt::testing::Recorder;

class DesktopTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    std::string error;
    desktop_ = Desktop::Open({}, &error);
    // A fatal failure in `SetUp` keeps the test body from running, so no test meets a null
    // `desktop_`.
    ASSERT_TRUE(desktop_) << error;
  }
  void TearDown() override {
    desktop_.reset();
    SdlTest::TearDown();
  }

  // Only queues the event, which SDL copies; it takes effect in the next `Frame`. The window's own
  // ID is filled in so that the event is addressed to this window.
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.windowID = SDL_GetWindowID(desktop_->window());
    SDL_PushEvent(&e);
  }

  std::unique_ptr<Desktop> desktop_;
};

TEST_F(DesktopTest, TheScreenIsTheWindowAndALandscapeResizeIsSeenOnce) {
  Journal journal;  // outlives the world, whose teardown still writes to it
  rt::test::World w;
  desktop_->Attach(w.world());
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  GameObject* canvas = rt::testing::MakeCanvas("Canvas");
  rt::testing::MakeStretched(canvas, "Full")->AddComponent<Recorder>(&journal, "full");
  desktop_->Frame(1.0 / 60);
  // Drops the callbacks of the first layout, leaving only those the resize causes.
  journal.clear();

  SDL_SetWindowSize(desktop_->window(), 960, 540);
  desktop_->Frame(1.0 / 60);
  // A second frame with no further change shows that the resize is not reported again.
  desktop_->Frame(1.0 / 60);
  EXPECT_EQ(Screen::width(), 960);
  EXPECT_EQ(Screen::height(), 540);
  EXPECT_EQ(Screen::orientation(), Orientation::Landscape);
  EXPECT_EQ(canvas->transform().rect().size(), (Vec2{960, 540}));
  EXPECT_EQ(Only(journal, "OnRectTransformDimensionsChange").size(), 1u);
}

TEST_F(DesktopTest, ClosingTheWindowEndsTheLoopWithAQuit) {
  rt::test::World w;
  desktop_->Attach(w.world());
  EXPECT_EQ(desktop_->Run(2), 2);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit is taken in the first frame, which still counts: 1 is returned although 100 were
  // allowed.
  EXPECT_EQ(desktop_->Run(100), 1);
  EXPECT_TRUE(w.QuitRequested());
}

TEST_F(DesktopTest, MinimisingPausesAndFocusIsPassedOn) {
  Journal journal;
  rt::test::World w;
  desktop_->Attach(w.world());
  rt::testing::MakeCanvas("Canvas")->AddComponent<Recorder>(&journal, "app");
  desktop_->Frame(1.0 / 60);

  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  desktop_->Frame(1.0 / 60);
  EXPECT_TRUE(w.world().app().isPaused());
  EXPECT_FALSE(w.world().app().isFocused());
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  desktop_->Frame(1.0 / 60);
  EXPECT_FALSE(w.world().app().isPaused());
  EXPECT_TRUE(w.world().app().isFocused());
  // Four window events gave one pause and one resume, so the focus changes added none of their
  // own.
  EXPECT_EQ(Only(journal, "Pause").size(), 1u);
  EXPECT_EQ(Only(journal, "Resume").size(), 1u);
}

TEST_F(DesktopTest, EveryFrameOfAnAttachedWorldIsDrawnUntilDetached) {
  rt::test::World w;
  desktop_->Attach(w.world());
  std::string error;
  const auto file = std::filesystem::path(w.dataPath()) / "shot.png";
  EXPECT_TRUE(desktop_->Screenshot(file, &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(file));
  desktop_->Detach();
  // The file is already there from the first shot, so only the result and the error text tell that
  // this one failed.
  EXPECT_FALSE(desktop_->Screenshot(file, &error));
  EXPECT_EQ(error, "no world is shown");
  w.Step();  // no longer drawn here: the desktop's system is gone
}

TEST_F(DesktopTest, SoundsPlayThroughTheMixerOrAreRecordedWithoutADevice) {
  for (const bool device : {true, false}) {
    // Set before the world is attached, because SDL reads the variable when it starts its audio.
    setenv("SDL_AUDIODRIVER", device ? "dummy" : "no-such-driver", 1);
    rt::test::World w;
    desktop_->Attach(w.world());
    auto* source = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    source->clip =
        AudioClip::Decode("Audio/Click", *ReadFileBytes(RT_TEST_ASSETS "/Sounds/Click.wav"));
    ASSERT_TRUE(source->clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    int warnings = 0;
    for (const LogLine& line : w.Logs()) warnings += line.text.starts_with("audio:");
    EXPECT_EQ(warnings, device ? 0 : 1);
    EXPECT_EQ(w.Audio().size(), device ? 0u : 1u);  // the recording device took the call
    // Frees the desktop for the new world of the next pass.
    desktop_->Detach();
  }
  // The environment belongs to the whole process, so later tests would inherit the bad driver.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(DesktopTest, AWorldDestroyedWhileAttachedDetachesItself) {
  {
    rt::test::World w;
    desktop_->Attach(w.world());
    desktop_->Frame(1.0 / 60);
  }
  // The world went away without a `Detach`, so this frame must run without touching it.
  desktop_->Frame(1.0 / 60);
  std::string error;
  EXPECT_FALSE(desktop_->Screenshot("unused.png", &error));
  EXPECT_EQ(error, "no world is shown");
}

}  // namespace
}  // namespace rt::sdl::test
