// One player's game clock on the driven monotonic clock.
#include "table/game/chess_timer.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_world.h"

namespace xq {
namespace {

class Clock : public ::testing::Test {
 protected:
  Clock() {
    // The lambda reads now_ on each call, so Pass() moves the steps' clock by hand. now_ is
    // declared before world_ and therefore outlives the world that holds the lambda.
    world_.SetRealtime([this] { return now_; });
  }
  void Pass(double seconds) { now_ += seconds; }
  static CChessTimer Ten() {
    return CChessTimer([] { return TimeOption(600, 60, 30, 0); });
  }

  double now_ = 0;
  rt::test::World world_;
};

// With the whole total left the limit is the plain 60-second step; near the end it is the rest of
// the total plus 30. 560 used gives 40 + 30 = 70, and an overdrawn total counts as 0 left, so 700
// used gives 30.
TEST_F(Clock, TheStepLimitFollowsTheTotalTimeLeft) {
  const struct { int64_t used, limit; } cases[] = {{0, 60}, {560, 70}, {600, 30}, {700, 30}};
  for (const auto& c : cases) {
    CChessTimer timer = Ten();
    timer.Set(c.used);
    EXPECT_EQ(timer.StepLimit, c.limit) << c.used;
  }
}

// Milliseconds are exact but seconds round up, so 400 ms already cost one second of both the step
// and the total.
TEST_F(Clock, AStepStartedJustNowHasUsedASecondAlready) {
  CChessTimer timer = Ten();
  timer.TurnStart();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.StepTimeUsed(), 0);
  Pass(0.4);
  EXPECT_EQ(timer.StepTimeUsedMs(), 400);
  EXPECT_EQ(timer.StepTimeUsed(), 1);
  EXPECT_EQ(timer.StepTimeRemain(), 59);
  EXPECT_EQ(timer.TimeRemain(), 599);
}

// With 590 used the limit is 10 + 30 = 40. After 25 seconds the total is spent and 15 seconds of
// the step remain; ending it stores 600, not 615.
TEST_F(Clock, AStepPastTheTotalLeavesItFullyUsed) {
  CChessTimer timer = Ten();
  timer.Set(590);
  timer.TurnStart();
  EXPECT_EQ(timer.StepLimit, 40);
  Pass(25);
  EXPECT_TRUE(timer.IsCountDown());
  EXPECT_EQ(timer.TimeRemain(), 15);
  timer.TurnEnd(true);
  EXPECT_EQ(timer.TotalTimeUsed, 600);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.StepTimeRemain(), 30);

  timer.TurnStart();
  EXPECT_EQ(timer.StepLimit, 30);
  Pass(12);
  EXPECT_EQ(timer.StepTimeRemain(), 18);
  timer.TurnEnd(true);
  EXPECT_EQ(timer.TotalTimeUsed, 600);
}

// The 61 seconds overrun the limit of 60, so neither they nor the addition of 10 are booked. The
// next start clears the timeout, and 5 + 10 gives 15.
TEST_F(Clock, ATimedOutStepAddsNothing) {
  CChessTimer timer([] { return TimeOption(600, 60, 30, 10); });
  timer.TurnStart();
  Pass(61);
  EXPECT_EQ(timer.StepTimeRemain(), 0);
  timer.TurnEnd(true);
  EXPECT_TRUE(timer.IsTimeout());
  EXPECT_EQ(timer.TotalTimeUsed, 0);
  EXPECT_EQ(timer.StepTimeRemain(), 0);
  EXPECT_EQ(timer.TimeRemain(), 600);
  EXPECT_TRUE(timer.CheckTimeOut());

  timer.TurnStart();
  EXPECT_FALSE(timer.IsTimeout());
  Pass(5);
  timer.TurnEnd(true);
  EXPECT_EQ(timer.TotalTimeUsed, 15);  // the step and its addition
}

// Once the total is gone, TimeRemain falls back to the 30-second step.
TEST_F(Clock, TimeRemainOfAStoppedClockWithoutTotal) {
  CChessTimer timer = Ten();
  timer.Set(600);
  EXPECT_EQ(timer.TimeRemain(), 30);
  timer.TurnStart();
  Pass(31);
  timer.TurnEnd(false);
  EXPECT_TRUE(timer.IsTimeout());
  EXPECT_EQ(timer.TimeRemain(), 0);
}

TEST_F(Clock, TurnStartOnARunningClockKeepsItsStart) {
  CChessTimer timer = Ten();
  timer.TurnStart();
  const int64_t start = timer.StepStart;
  Pass(3);
  timer.TurnStart();
  EXPECT_EQ(timer.StepStart, start);
  EXPECT_EQ(timer.StepTimeUsed(), 3);
}

// The second argument is the milliseconds the step has already run; 0 restores a stopped clock.
TEST_F(Clock, RestoreContinuesAStepUnderWay) {
  CChessTimer stopped = Ten();
  stopped.Restore(100, 0);
  EXPECT_FALSE(stopped.IsRunning());
  EXPECT_EQ(stopped.TotalTimeUsed, 100);

  // Restored at the very start of the run: the step began before the process did.
  CChessTimer running = Ten();
  running.Restore(100, 5000);
  EXPECT_TRUE(running.IsRunning());
  EXPECT_EQ(running.StepTimeUsedMs(), 5000);
  EXPECT_EQ(running.StepTimeRemain(), 55);
  Pass(1);
  EXPECT_EQ(running.StepTimeUsed(), 6);
}

// Steps are measured on the monotonic source, so setting the date back an hour changes nothing.
TEST_F(Clock, TheWallClockDoesNotMoveAStep) {
  CChessTimer timer = Ten();
  timer.TurnStart();
  Pass(10);
  world_.SetUnixTime(1'700'000'000 - 3600);
  EXPECT_EQ(timer.StepTimeUsed(), 10);
  EXPECT_EQ(timer.StepTimeRemain(), 50);
  timer.TurnEnd(false);
  EXPECT_EQ(timer.TotalTimeUsed, 10);
}

TEST_F(Clock, WithoutASettingNothingRuns) {
  CChessTimer timer([] { return std::nullopt; });
  timer.TurnStart();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.StepStart, 0);
  Pass(100);
  EXPECT_FALSE(timer.CheckTimeOut());
  timer.TurnEnd(true);
  EXPECT_EQ(timer.TotalTimeUsed, 0);
  EXPECT_FALSE(timer.IsTimeout());
}

// Minutes are not carried into hours: 6000 seconds read 100:00.
TEST(ClockText, MinutesAndSeconds) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00"}, {65, "01:05"}, {6000, "100:00"}, {599, "09:59"}};
  for (const auto& c : cases) EXPECT_EQ(CChessTimer::FormatToMinSecond(c.seconds), c.text);
}

}  // namespace
}  // namespace xq
