/*
 * Checks calls scheduled for later: those owned by a script through Invoke and InvokeRepeating,
 * and free ones through After. Due calls run while the world steps, in scaled time unless asked
 * otherwise, and the tests read counters, clock values or lists that the callbacks fill. A
 * script's calls outlast its disabling but not its destruction, and returned ids allow single
 * calls to be cancelled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;

// Has no callbacks of its own; it serves as an owner for timed calls.
struct Plain : Script {
  std::string_view TypeName() const override { return "Plain"; }
};

TEST(TimedCalls, ScaledCallsFollowTheTimeScaleAndUnscaledOnesDoNot) {
  rt::test::World w;
  w.SetTimeScale(0.5f);
  auto* s = GameObject::Create("Go")->AddComponent<Plain>();
  // -1 stands for not fired. Both calls record unscaled time, so at half speed the scaled second
  // shows up as 2 and the unscaled one as 1.
  double scaledAt = -1, unscaledAt = -1;
  s->Invoke([&] { scaledAt = Time::unscaledTime(); }, 1.0);
  s->Invoke([&] { unscaledAt = Time::unscaledTime(); }, 1.0, TimeMode::Unscaled);
  w.Advance(3);
  EXPECT_NEAR(scaledAt, 2.0, 1e-9);
  EXPECT_NEAR(unscaledAt, 1.0, 1e-9);
}

TEST(TimedCalls, RepeatingCallFiresOncePerPeriod) {
  rt::test::World w;
  auto* s = GameObject::Create("Go")->AddComponent<Plain>();
  int fired = 0;
  s->InvokeRepeating([&] { ++fired; }, 0.3, 1.0 / 15);
  w.Advance(1.0);
  // The first call comes at 0.3 s, and the remaining 0.7 s hold 10 full periods of 1/15 s, which
  // makes 11. The margin of one allows for rounding at frame borders.
  EXPECT_NEAR(fired, 11, 1);
}

TEST(TimedCalls, RepeatingCallCatchesUpAfterALongFrame) {
  rt::test::World w;
  int fired = 0;
  auto* s = GameObject::Create("Go")->AddComponent<Plain>();
  s->InvokeRepeating([&] { ++fired; }, 0.1, 0.1);
  // One frame of a whole second makes the calls at 0.1, 0.2 and so on up to 1.0 due together, and
  // none may be merged or dropped.
  w.world().Step(1.0);
  EXPECT_EQ(fired, 10);
}

TEST(TimedCalls, ExceptionIsLoggedOnceAndLaterCallsAndFramesRun) {
  rt::test::World w;
  std::vector<int> order;
  After(0.1, [&] {
    order.push_back(1);
    throw std::runtime_error("first fails");
  });
  // Due at the same moment as the failing call and made after it, so it must still run, and in
  // that order.
  After(0.1, [&] { order.push_back(2); });
  After(0.2, [&] { order.push_back(3); });
  w.Advance(0.5);
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
  int errors = 0;
  // Each matching line adds one, so a message logged twice would show.
  for (const auto& line : w.Logs()) errors += line.text.find("first fails") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST(TimedCalls, CallsSurviveDisableButDieWithTheirScript) {
  rt::test::World w;
  GameObject* go = GameObject::Create("Go");
  auto* s = go->AddComponent<Plain>();
  int fired = 0;
  s->Invoke([&] { ++fired; }, 0.1);
  s->set_enabled(false);
  go->SetActive(false);
  w.Advance(0.2);
  EXPECT_EQ(fired, 1);

  go->SetActive(true);
  s->InvokeRepeating([&] { ++fired; }, 0.1, 0.1);
  Destroy(s);
  // No frame has run since Destroy, so the pointer can still be used for this call.
  EXPECT_FALSE(s->Invoke([&] { ++fired; }, 0));  // a dead script schedules nothing
  w.Advance(0.5);
  EXPECT_EQ(fired, 1);
}

TEST(TimedCalls, CancellingOneCallOrAllOfAScriptsCalls) {
  rt::test::World w;
  auto* a = GameObject::Create("A")->AddComponent<Plain>();
  auto* b = GameObject::Create("B")->AddComponent<Plain>();
  std::vector<std::string> fired;
  const TimerId a1 = a->Invoke([&] { fired.push_back("a1"); }, 0.1);
  a->Invoke([&] { fired.push_back("a2"); }, 0.1);
  const TimerId b1 = b->Invoke([&] { fired.push_back("b1"); }, 0.1);
  const TimerId free = After(0.1, [&] { fired.push_back("free"); });
  a->CancelInvoke(b1);  // not a's: left alone
  a->CancelInvoke(a1);
  // Ends b1, which a could not cancel above. With a1 and the free call cancelled too, a2 alone is
  // left.
  b->CancelInvoke();
  EXPECT_TRUE(Cancel(free));
  EXPECT_FALSE(Cancel(free));
  w.Advance(0.2);
  EXPECT_THAT(fired, ElementsAre("a2"));
}

TEST(TimedCalls, RepeatingCallCanCancelItselfAndNewCallsWaitForTheNextFrame) {
  rt::test::World w;
  auto* s = GameObject::Create("Go")->AddComponent<Plain>();
  int repeats = 0;
  // Captured by reference and assigned only when InvokeRepeating returns. The callback sees the
  // right id because even a delay of 0 does not run it inside that call.
  TimerId self;
  self = s->InvokeRepeating(
      [&] {
        if (++repeats == 3) s->CancelInvoke(self);
      },
      0, 0.05);
  int64_t zeroDelayFrame = -1;
  After(0.01, [&] {
    const int64_t frame = Time::frameCount();
    // The frame number is captured by value because the outer callback has returned, and its local
    // is gone, by the time this one runs.
    After(0, [&, frame] { zeroDelayFrame = Time::frameCount() - frame; });
  });
  w.Advance(1);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(zeroDelayFrame, 1);
}

}  // namespace
}  // namespace rt::testing
