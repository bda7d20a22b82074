/*
 * Drives tweens and sequences through a simulated world and checks the values, callbacks and logs
 * they leave behind. Each test builds its own World first, starts tweens against it, then advances
 * it; Step(n) runs n frames of 1/60 s, so 30 frames are half a second. Handles stay usable after
 * their tween has ended, which lets the tests ask about finished ones. The sequence tests place
 * tweens, gaps and callbacks on one timeline and check what happens when that timeline jumps,
 * loops or is ended from inside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/anim/tween_manager.h"
#include "runtime/anim/tweens.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt::tw {
namespace {

using ::testing::ElementsAre;

// Needs a live World, so call it after the test has made one. The caller gets a plain pointer and
// does not own the object.
RectTransform* MakeRect() {
  return &GameObject::Create("Box")->transform();
}

TEST(Tween, LinearMoveLandsExactlyOnTheTarget) {
  rt::test::World w;
  RectTransform* t = MakeRect();
  int completed = 0;
  // The ease is set because the default is not linear; half-way then means half of 0.1, which is
  // 0.05.
  LocalMove(t, {0.1f, 0.7f, 0}, 1)->SetEase(Ease::linear).OnComplete([&] { ++completed; });
  w.Step(30);
  EXPECT_NEAR(t->localPosition().x, 0.05f, 1e-6);
  w.Step(30);
  // Compared exactly: the last frame has to write the target itself, since a start plus scaled
  // change could miss 0.1 or 0.7 by a rounding step.
  EXPECT_EQ(t->localPosition(), (Vec3{0.1f, 0.7f, 0}));
  EXPECT_EQ(completed, 1);
  // Extra frames after the end show that completion is not reported again.
  w.Step(5);
  EXPECT_EQ(completed, 1);
}

// Three ways to end a tween early: Kill(false) leaves the value where it is, Complete jumps to the
// target and reports completion, and destroying the target ends it without a report. Only the
// second adds to completions, so the count stays at 1.
TEST(Tween, KillCompleteAndDeadTargets) {
  rt::test::World w;
  RectTransform* killed = MakeRect();
  RectTransform* completedEarly = MakeRect();
  RectTransform* orphan = MakeRect();
  int completions = 0, updates = 0;
  Handle a = LocalMove(killed, {100, 0, 0}, 1);
  a->SetEase(Ease::linear).OnComplete([&] { ++completions; });
  Handle b = LocalMove(completedEarly, {100, 0, 0}, 1);
  b->OnComplete([&] { ++completions; });
  Handle c = LocalMove(orphan, {100, 0, 0}, 1);
  c->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  w.Step(30);
  a->Kill(false);
  EXPECT_NEAR(killed->localPosition().x, 50, 1e-3);
  b->Complete();
  // A second Complete on a finished tween does nothing, or completions would reach 2.
  b->Complete();
  EXPECT_EQ(completedEarly->localPosition().x, 100);
  EXPECT_EQ(completions, 1);
  // Taken before the target is destroyed, so that a single update call afterwards would show.
  const int updatesBefore = updates;
  Destroy(orphan->gameObject());
  w.Step(60);
  EXPECT_NEAR(killed->localPosition().x, 50, 1e-3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(c->IsActive());
  // Ended tweens also leave the manager, whichever way they ended.
  EXPECT_EQ(Tweens().activeCount(), 0u);
}

TEST(Tween, DefaultEaseDelayAndStartValueReadWhenItStarts) {
  rt::test::World w;
  float v = 0;
  // No ease is set, so this also fixes the default.
  Handle h = To([&] { return v; }, [&](float x) { v = x; }, 10, 1);
  h->SetDelay(0.5f);
  w.Step(15);
  v = 2;  // changed before the delay ends: the tween starts from here
  w.Step(15);
  EXPECT_EQ(v, 2);
  w.Step(30);  // half-way, ease-out quadratic: three quarters of the change
  EXPECT_NEAR(v, 2 + 8 * 0.75f, 1e-4);
  // Elapsed leaves out the delay: a full second has passed in the world, but only half of it
  // belongs to the tween.
  EXPECT_NEAR(h->Elapsed(), 0.5f, 1e-4);
  w.Step(30);
  EXPECT_EQ(v, 10);
}

// The time scale is 0 throughout, so the three looping tweens move only because they use the
// unscaled clock. With cycles of 0.5 s, 0.75 s is half-way through the second: Restart is at 5
// again, Yoyo is at 5 coming down, and Incremental is at 10 + 5 = 15.
TEST(Tween, LoopsAndTimeModes) {
  rt::test::World w;
  w.SetTimeScale(0);
  struct Case {
    LoopType type;
    int loops;
    float atEnd;
  } cases[] = {{LoopType::Restart, 3, 10}, {LoopType::Yoyo, 2, 0}, {LoopType::Incremental, 3, 30}};
  // Sized once up front because the tweens keep pointers to its elements; growing it later would
  // leave them dangling.
  std::vector<float> values(std::size(cases), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    float* v = &values[i];
    To([v] { return *v; }, [v](float x) { *v = x; }, 10, 0.5f)
        ->SetEase(Ease::linear)
        .SetLoops(cases[i].loops, cases[i].type)
        .SetUpdate(TimeMode::Unscaled);
  }
  float scaled = 0;
  To([&] { return scaled; }, [&](float x) { scaled = x; }, 10, 0.5f);
  w.Step(45);  // 0.75 s: in the second cycle
  EXPECT_NEAR(values[0], 5, 1e-3);
  EXPECT_NEAR(values[1], 5, 1e-3);   // on its way back
  EXPECT_NEAR(values[2], 15, 1e-3);  // second cycle starts where the first ended
  // 1.75 s in all, past the longest run of 3 * 0.5 s.
  w.Step(60);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(values[i], cases[i].atEnd) << i;
  EXPECT_EQ(scaled, 0);  // the scaled clock stands still
}

// The wheel turns 360 degrees a second for three seconds. The dial goes from 350 to 10 by adding
// 20, so it reads 360 half-way and 370 at the end: angles are read back as written, not wrapped
// into one turn.
TEST(Tween, WholeWayRotationPassesEveryTurnAndFastTakesTheShortWay) {
  rt::test::World w;
  RectTransform* wheel = MakeRect();
  RectTransform* dial = MakeRect();
  dial->set_localEulerAngles({0, 0, 350});
  std::vector<float> seen;
  LocalRotate(wheel, {0, 0, -1080}, 3, RotateMode::WholeWay)->SetEase(Ease::linear).OnUpdate([&] {
    seen.push_back(wheel->localEulerAngles().z);
  });
  LocalRotate(dial, {0, 0, 10}, 1)->SetEase(Ease::linear);
  w.Step(30);
  EXPECT_NEAR(dial->localEulerAngles().z, 360, 1e-3);  // through 0, not back through 180
  w.Step(160);
  EXPECT_EQ(wheel->localEulerAngles().z, -1080);
  EXPECT_NEAR(dial->localEulerAngles().z, 370, 1e-3);
  // Looks for two neighbouring samples with the angle between them, since a frame need not land on
  // it exactly. It only detects falling angles, which suits a wheel turning towards -1080.
  auto passes = [&](float angle) {
    for (std::size_t i = 1; i < seen.size(); ++i) {
      if (seen[i - 1] > angle && seen[i] <= angle) return true;
    }
    return false;
  };
  EXPECT_TRUE(passes(-360));
  EXPECT_TRUE(passes(-720));
}

// The shake is centred on the starting angle of 15, not on 0. It must swing more than 5 to each
// side, rise no more than 20 above the start, and end on exactly 15.
TEST(Tween, ShakeSwingsBothWaysAndEndsAtRest) {
  rt::test::World w;
  RectTransform* t = MakeRect();
  t->set_localEulerAngles({0, 0, 15});
  float lo = 15, hi = 15;
  ShakeRotation(t, 1, {0, 0, 20})->OnUpdate([&] {
    lo = std::min(lo, t->localEulerAngles().z);
    hi = std::max(hi, t->localEulerAngles().z);
  });
  w.Step(61);
  EXPECT_LT(lo, 15 - 5);
  EXPECT_GT(hi, 15 + 5);
  EXPECT_LE(hi, 15 + 20);
  EXPECT_EQ(t->localEulerAngles().z, 15);
}

// A common shape: "once it is far enough, finish it" in an update callback, which Complete
// itself runs once more.
TEST(Tween, AnUpdateCallbackThatCompletesItsTweenFinishesItOnce) {
  rt::test::World w;
  float v = 0;
  int completions = 0;
  Handle h = To([&] { return v; }, [&](float x) { v = x; }, 10, 1);
  h->SetEase(Ease::linear)
      .OnUpdate([&] {
        // Complete writes 10 and calls this again, where v >= 5 still holds. The nested Complete
        // has to return without a second completion, or the two would call each other without end.
        if (v >= 5) h->Complete();
      })
      .OnComplete([&] { ++completions; });
  w.Step(40);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h->IsActive());
}

TEST(Tween, KillByTargetKillAllAndThrowingCallbacks) {
  rt::test::World w;
  RectTransform* a = MakeRect();
  RectTransform* b = MakeRect();
  Scale(a, {2, 2, 1}, 1);
  LocalMove(a, {5, 0, 0}, 1);
  Handle onB = Scale(b, {2, 2, 1}, 1);
  // Kill by target returns how many tweens it ended, here the scale and the move on a; true sends
  // both to their end values first.
  EXPECT_EQ(Kill(a, true), 2);
  EXPECT_EQ(a->localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(a->localPosition().x, 5);
  EXPECT_TRUE(onB->IsActive());
  KillAll();
  EXPECT_FALSE(onB->IsActive());

  int after = 0;
  float v = 0;
  To([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f)->OnComplete([] {
    throw std::runtime_error("complete failed");
  });
  // The setter drops its value because only the completion matters: it must still run although the
  // tween started before it throws in its own callback.
  To([&] { return v; }, [&](float) {}, 1, 0.1f)->OnComplete([&] { ++after; });
  w.Step(10);
  EXPECT_TRUE(w.HasLog("complete failed", LogLevel::Error));
  EXPECT_EQ(after, 1);
}

TEST(Sequence, FadeHoldFadeAndCallbackRunsAtTheEnd) {
  rt::test::World w;
  float alpha = 0;
  auto fade = [&](float to, float d) {
    return To([&] { return alpha; }, [&](float x) { alpha = x; }, to, d);
  };
  // Starts at a time the clock cannot show, so a callback that never ran fails the check below.
  double calledAt = -1;
  auto s = NewSequence();
  s->Append(fade(1, 0.2f)).AppendInterval(1.2f).Append(fade(0, 0.6f)).AppendCallback([&] {
    calledAt = Time::time();
  });
  EXPECT_FLOAT_EQ(s->Duration(), 2.0f);
  w.Step(12);  // 0.2 s
  EXPECT_EQ(alpha, 1);
  w.Step(60);
  EXPECT_EQ(alpha, 1);  // holding
  w.Step(60);
  EXPECT_EQ(alpha, 0);
  // The callback runs in the first frame that reaches its place, so it may be up to one frame
  // late.
  EXPECT_NEAR(calledAt, 2.0, 1.0 / 60 + 1e-9);

  bool killedCalled = false;
  auto k = NewSequence();
  k->Append(fade(1, 0.2f)).AppendInterval(1.2f).AppendCallback([&] { killedCalled = true; });
  w.Step(60);
  // Killed one second in, during the hold; the callback was placed at 0.2 + 1.2 = 1.4 s and must
  // not run.
  k->Kill();
  w.Step(60);
  EXPECT_FALSE(killedCalled);
}

TEST(Sequence, JoinInsertAndAJumpOverAWholeChild) {
  rt::test::World w;
  float a = 0, b = 0, c = 0;
  std::vector<std::string> order;
  auto to = [&](float* v, float end, float d, const char* name) {
    Handle h = To([v] { return *v; }, [v](float x) { *v = x; }, end, d);
    h->SetEase(Ease::linear).OnComplete([&order, name] { order.push_back(name); });
    return h;
  };
  auto s = NewSequence();
  // Join starts b together with a, and Insert puts c at a fixed 0.25 s, giving a 0 to 1, b 0 to
  // 0.5 and c 0.25 to 0.5. The duration is the latest end, not the sum.
  s->Append(to(&a, 10, 1, "a")).Join(to(&b, 10, 0.5f, "b")).Insert(0.25f, to(&c, 10, 0.25f, "c"));
  EXPECT_FLOAT_EQ(s->Duration(), 1);
  w.Step(15);  // 0.25 s
  EXPECT_NEAR(a, 2.5f, 1e-3);
  EXPECT_NEAR(b, 5, 1e-3);
  // c lasts 0.25 s but has not moved after 0.25 s: once added, a child follows the sequence's
  // timeline, not the world's clock.
  EXPECT_EQ(c, 0);
  // The timeline goes from 0.25 to 0.75, so c starts and ends within one frame and must still
  // reach 10 and report completion. b and c both end at 0.5, and b, added first, reports first.
  w.world().Step(0.5);  // one long frame over c's whole run
  EXPECT_NEAR(a, 7.5f, 1e-3);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(c, 10);
  w.Step(15);
  EXPECT_EQ(a, 10);
  EXPECT_THAT(order, ElementsAre("b", "c", "a"));
}

TEST(Sequence, RestartLoopsReplayChildrenAndCallbacks) {
  rt::test::World w;
  float v = 0;
  int calls = 0;
  auto s = NewSequence();
  s->Append(To([&] { return v; }, [&](float x) { v = x; }, 10, 0.5f)).AppendCallback([&] {
    ++calls;
  });
  s->SetLoops(3);
  w.Step(45);
  EXPECT_EQ(calls, 1);
  // A child that was not rewound would still hold 10 from the first cycle.
  EXPECT_LT(v, 10);  // replaying from the start value
  w.Step(60);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(v, 10);
}

// A frame that ends a hair before a callback's place (within the rounding slack) runs it; the
// next frame, which starts there too, must not run it again.
TEST(Sequence, ACallbackReachedWithinTheSlackRunsOnce) {
  // The second tween keeps the sequence running past the callback at 0.3 s, so there is a next
  // frame that could run it again.
  rt::test::World w;
  float v = 0;
  int calls = 0;
  auto s = NewSequence();
  s->Append(To([&] { return v; }, [&](float x) { v = x; }, 1, 0.3f))
      .AppendCallback([&] { ++calls; })
      .Append(To([&] { return v; }, [&](float x) { v = x; }, 0, 0.3f));
  w.Step(60);
  EXPECT_EQ(calls, 1);
}

TEST(Sequence, ACallbackThatKillsOrCompletesItsSequenceEndsThatStep) {
  struct Case {
    bool complete;
    float valueAfter;  // of the step placed after the callback
    int laterCalls;    // of the callback placed after that step
  } cases[] = {{false, 0, 0}, {true, 10, 1}};
  for (const Case& c : cases) {
    rt::test::World w;
    float v = 0;
    int later = 0;
    auto s = NewSequence();
    // With false the sequence stops here and v stays 0. With true the rest is finished at once, so
    // v is 10 and the later callback runs once, not again when the interrupted step resumes.
    s->AppendCallback([&] { s->Kill(c.complete); })
        .Append(To([&] { return v; }, [&](float x) { v = x; }, 10, 0.5f))
        .AppendCallback([&] { ++later; });
    w.Step(60);
    EXPECT_EQ(v, c.valueAfter) << c.complete;
    EXPECT_EQ(later, c.laterCalls) << c.complete;
  }
}

TEST(Sequence, StepsAddedOnceItHasStartedAreRefused) {
  rt::test::World w;
  int added = 0;
  auto s = NewSequence();
  s->AppendInterval(0.1f);
  // Four callbacks with 16 tries each make 64 additions while the steps are being run. All are
  // refused with an error, and the duration keeps its 0.1 s.
  for (int i = 0; i < 4; ++i) {
    s->AppendCallback([&] {
      for (int k = 0; k < 16; ++k) s->AppendCallback([&] { ++added; });
    });
  }
  w.Step(20);
  EXPECT_EQ(added, 0);
  EXPECT_TRUE(w.HasLog("a sequence takes no more steps once it has started", LogLevel::Error));
  EXPECT_FLOAT_EQ(s->Duration(), 0.1f);
}

}  // namespace
}  // namespace rt::tw
