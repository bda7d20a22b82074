/*
 * Checks the static services for time, random numbers, screen and application, which all answer
 * from the one World alive at the moment. A test builds a World with chosen starting values, steps
 * or changes it, and reads the effect through the static calls. The World's scope therefore
 * matters: without one the calls throw, and a second one cannot be made while the first lives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "runtime/core/application.h"
#include "runtime/core/clock.h"
#include "runtime/core/random.h"
#include "runtime/core/screen.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

TEST(Clocks, FramesMoveEveryClockAndTimeScaleOnlyTheScaledOne) {
  rt::test::World w({.unixTime = 1'700'000'000, .utcOffsetHours = 8});
  EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
  EXPECT_EQ(Clock::UtcOffsetSeconds(), 8 * 3600);
  w.SetTimeScale(0.25f);
  // Sixty frames of 1/60 s make one real second, which is 0.25 s of scaled time. The wall clock
  // ignores the scale and moves by a full second.
  w.Step(60);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
  EXPECT_NEAR(Time::time(), 0.25, 1e-9);
  EXPECT_NEAR(Time::deltaTime(), 0.25 / 60, 1e-12);
  EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'001);
  // A tick is 100 nanoseconds, so one second is 1e7 ticks.
  EXPECT_NEAR(static_cast<double>(Clock::Ticks() - 1'700'000'000LL * 10'000'000), 1e7, 2);

  w.SetUnixTime(1'600'000'000);
  EXPECT_EQ(Clock::UnixMilliseconds(), 1'600'000'000'000LL);
  // A negative scale is clamped to zero, so time can stop but not run backwards.
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST(Clocks, TicksKeepTheirResolutionOverManyFrames) {
  rt::test::World w;
  const int64_t start = Clock::Ticks();
  // A frame is 166,666.67 ticks. Dropping the fraction each time would lose about 4000 ticks over
  // this run, far beyond the tolerance of 10.
  w.Step(6000);  // 100 s of 1/60 s frames
  EXPECT_NEAR(static_cast<double>(Clock::Ticks() - start), 100 * 1e7, 10);
}

TEST(Clocks, RealtimeIsLiveUntilReplaced) {
  rt::test::World w;
  const double a = Time::realtimeSinceStartup();
  const double b = Time::realtimeSinceStartup();
  EXPECT_GE(b, a);
  double fake = 42;
  // The function reads `fake` by reference at each call, so changing the variable moves the clock.
  // Setting null brings the live clock back.
  w.SetRealtime([&] { return fake; });
  EXPECT_EQ(Time::realtimeSinceStartup(), 42);
  fake = 43.5;
  EXPECT_EQ(Time::realtimeSinceStartup(), 43.5);
  w.SetRealtime(nullptr);
  EXPECT_LT(Time::realtimeSinceStartup(), 42);
}

TEST(Random, SeededSequencesRepeatAndRangesHoldTheirBounds) {
  std::vector<int> first;
  {
    // This World has to end before the next one with the same seed can be built.
    rt::test::World w({.seed = 7});
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  }
  rt::test::World w({.seed = 7});
  std::vector<int> again;
  for (int i = 0; i < 20; ++i) again.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, again);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Whole numbers leave out the upper bound, giving the six values -3 to 2, while floats may
    // reach it. An empty or reversed range returns its first argument.
    const int v = Random::Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = Random::Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(Screen, SizeSafeAreaAndOrientation) {
  rt::test::World w({.screen = {1080, 2400}});
  EXPECT_EQ(Screen::orientation(), Orientation::Portrait);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2400}));
  // The safe area leaves 80 pixels free on either side: 80 + 2240 + 80 = 2400.
  w.SetScreen(2400, 1080, {80, 0, 2240, 1080});
  EXPECT_EQ(Screen::orientation(), Orientation::Landscape);
  EXPECT_EQ(Screen::safeArea(), (Rect{80, 0, 2240, 1080}));
  w.SetScreen(1000, 1000);
  EXPECT_EQ(Screen::orientation(), Orientation::Portrait);  // square counts as portrait
}

TEST(Application, FoldersLanguageAndRecordedRequests) {
  rt::test::World w(
      {.assets = "/pkg/assets", .streaming = "/pkg/streaming", .systemLanguage = "en"});
  EXPECT_EQ(Application::assetsPath(), "/pkg/assets");
  EXPECT_EQ(Application::streamingAssetsPath(), "/pkg/streaming");
  EXPECT_EQ(Application::persistentDataPath(), w.dataPath());
  EXPECT_TRUE(std::filesystem::is_directory(w.dataPath()));
  EXPECT_EQ(Application::systemLanguage(), "en");
  EXPECT_EQ(Application::batteryLevel(), -1);
  EXPECT_FALSE(Application::isPaused());

  std::string handled;
  // The handler is called in addition to the World's own record of the address. Quit is only
  // recorded, so the test goes on.
  w.world().app().SetUrlHandler([&](const std::string& url) { handled = url; });
  Application::OpenURL("https://example.com/a");
  Application::Quit();
  EXPECT_THAT(w.OpenedUrls(), ::testing::ElementsAre("https://example.com/a"));
  EXPECT_EQ(handled, "https://example.com/a");
  EXPECT_TRUE(w.QuitRequested());
  w.Pause();
  EXPECT_TRUE(Application::isPaused());
}

TEST(Application, TemporaryDataFolderGoesWithTheWorld) {
  std::string path;
  {
    rt::test::World w;
    // Copied out because the World removes its folder when it is destroyed.
    path = w.dataPath();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Services, ReachingThemWithoutAWorldIsAClearError) {
  EXPECT_THROW(Time::time(), std::logic_error);
  EXPECT_THROW(Clock::UnixSeconds(), std::logic_error);
  rt::test::World w;
  EXPECT_THROW(rt::test::World second, std::logic_error);
}

}  // namespace
}  // namespace rt::testing
