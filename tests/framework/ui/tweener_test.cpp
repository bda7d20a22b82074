/*
 * Drives tweens on a virtual clock and checks the values they apply, from the bare tweener up to
 * button and screen effects. A probe stores the last factor it was handed, which separates the
 * timing rules from what a real tween does with the value. Time moves only through Step and
 * Advance, so a check right after a call sees what that call did by itself. A finished tween is
 * disabled; replaying it takes ResetToBeginning and then Play, in that order. Some tests call
 * Sample or the pointer handlers directly to leave out the frame loop or the event system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/tweens/button_effects.h"
#include "framework/ui/tweens/screen_effects.h"
#include "framework/ui/tweens/size_tweens.h"
#include "framework/ui/tweens/ui_tweener.h"
#include "framework/ui/tweens/value_tweens.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/image.h"

namespace xq::testing {
namespace {

// A tween that only records what it is told to apply.
class Probe : public UITweener {
  RT_COMPONENT(Probe, UITweener)

 public:
  // Starts outside the 0 to 1 range, so a probe that was never sampled can't pass for one sampled
  // at its start.
  float applied = -1;
  int finishedSamples = 0;

  void SetStartToCurrentValue() override {}
  void SetEndToCurrentValue() override {}

 protected:
  // Counts final samples apart from the finish callbacks, so a test can tell a tween that finished
  // twice from a callback that ran twice.
  void OnUpdate(float factor, bool isFinished) override {
    applied = factor;
    if (isFinished) ++finishedSamples;
  }
};

// Style and duration are set after the component is added but before a frame runs, so the first
// update already sees them. The probe is left enabled and starts by itself.
Probe* MakeProbe(UITweener::Style style, float duration) {
  auto* probe = rt::GameObject::Create("Tweened")->AddComponent<Probe>();
  probe->style = style;
  probe->duration = duration;
  return probe;
}

TEST(UITweener, ProgressByStyle) {
  using Style = UITweener::Style;
  struct Case {
    const char* what;
    Style style;
    float duration;
    double seconds;
    float applied;
    int direction;  // 0: not asked (at an end it turns in the next frame)
    bool enabled;
  } cases[] = {
      {"ping-pong reaches the end after its duration", Style::PingPong, 1, 1, 1, 0, true},
      {"ping-pong is back at the start after twice that", Style::PingPong, 1, 2, 0, 0, true},
      {"ping-pong half-way back", Style::PingPong, 1, 1.5, 0.5f, -1, true},
      {"ping-pong forward again", Style::PingPong, 1, 2.25, 0.25f, 1, true},
      {"loop starts again past the end", Style::Loop, 1, 1.25, 0.25f, 1, true},
      {"once stops at the end", Style::Once, 1, 3, 1, 1, false},
      {"once without a duration ends in its first frame", Style::Once, 0, 1.0 / 60, 1, 1, false},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps probes of earlier cases from being stepped along.
    rt::test::World w;
    Probe* probe = MakeProbe(c.style, c.duration);
    // Ping-pong at 1.5 s has gone 1 up and 0.5 back, giving 0.5 with direction -1. At 2.25 s two
    // passes are over and it is 0.25 up again.
    w.Advance(c.seconds);
    EXPECT_NEAR(probe->applied, c.applied, 1e-3) << c.what;
    if (c.direction != 0) {
      EXPECT_EQ(probe->direction(), c.direction) << c.what;
    }
    EXPECT_EQ(probe->enabled(), c.enabled) << c.what;
  }
}

TEST(UITweener, FinishCallbacksRunOncePerFinishAndOneShotsOnlyTheFirstTime) {
  rt::test::World w;
  // Without a duration it finishes in the first of the three frames. The other two show that a
  // finished tween doesn't report again.
  Probe* probe = MakeProbe(UITweener::Style::Once, 0);
  int every = 0, once = 0;
  UITweener* seenCurrent = nullptr;
  probe->AddOnFinished([&] {
    ++every;
    seenCurrent = UITweener::current;
  });
  // The second argument makes this a one-shot callback, dropped after its first run.
  probe->AddOnFinished([&] { ++once; }, true);
  w.Step(3);
  EXPECT_EQ(probe->finishedSamples, 1);
  EXPECT_EQ(every, 1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(seenCurrent, probe);
  // The current tween is set only while callbacks run. Code that needs it later must keep its own
  // copy.
  EXPECT_EQ(UITweener::current, nullptr);

  probe->ResetToBeginning();
  probe->Play(true);
  w.Step(3);
  EXPECT_EQ(every, 2);
  EXPECT_EQ(once, 1);
}

TEST(UITweener, ResetAndPlayReplaysAFinishedTweenFromTheStart) {
  rt::test::World w;
  Probe* probe = MakeProbe(UITweener::Style::Once, 0.5f);
  w.Advance(1);
  ASSERT_FALSE(probe->enabled());
  EXPECT_EQ(probe->applied, 1);

  probe->ResetToBeginning();
  // The reset samples the start itself, with no frame in between, so the old end value isn't left
  // on show until the replay begins.
  EXPECT_EQ(probe->applied, 0);
  probe->Play(true);
  w.Advance(0.25);
  // One frame moves this tween by (1/60) / 0.5, about 0.033. The tolerance of 0.02 would therefore
  // catch a single frame too many.
  EXPECT_NEAR(probe->applied, 0.5f, 0.02f);
  w.Advance(0.5);
  EXPECT_EQ(probe->applied, 1);
  EXPECT_EQ(probe->finishedSamples, 2);

  // Backwards, it ends at the start.
  probe->PlayReverse();
  // No reset comes first: the reverse run sets out from the end where the tween stopped, and 1 s
  // is more than its 0.5 s.
  w.Advance(1);
  EXPECT_EQ(probe->applied, 0);
}

TEST(UITweener, ACallbackThatRemovesItselfWhileRunningStaysRemoved) {
  rt::test::World w;
  Probe* probe = MakeProbe(UITweener::Style::Once, 0);
  int selfRemoving = 0, kept = 0;
  // Captured by reference, because the id is known only once AddOnFinished has returned. The
  // callback runs in a later frame, when it has been assigned.
  uint64_t id = 0;
  id = probe->AddOnFinished([&] {
    ++selfRemoving;
    probe->RemoveOnFinished(id);
  });
  probe->AddOnFinished([&] { ++kept; });
  w.Step(2);
  // The first run and two replays make three finishes. The kept callback must see all three, so a
  // removal in the middle of the run may neither skip its neighbour nor be undone when the run
  // ends.
  for (int replay = 0; replay < 2; ++replay) {
    probe->ResetToBeginning();
    probe->Play(true);
    w.Step(2);
  }
  EXPECT_EQ(selfRemoving, 1);
  EXPECT_EQ(kept, 3);
}

// Each frame moves the progress by that frame's time once, however the tween was started.
TEST(UITweener, TheFirstFrameMovesByOneFrameTime) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*start)(Probe&);
  } cases[] = {
      {"enabled in data", [](Probe&) {}},
      {"played from code before it ever ran",
       [](Probe& p) {
         p.set_enabled(false);
         p.PlayForward();
       }},
      {"reset and played before it ever ran",
       [](Probe& p) {
         p.ResetToBeginning();
         p.PlayForward();
       }},
  };
  for (const Case& c : cases) {
    rt::test::World w;
    Probe* probe = MakeProbe(UITweener::Style::Once, 1);
    c.start(*probe);
    w.Step(6);
    // Six frames of 1/60 s give 0.1. A start that lost or doubled a frame would give 0.083 or
    // 0.117, far outside the tolerance.
    EXPECT_NEAR(probe->applied, 6.f / 60, 1e-4) << c.what;
  }
}

// A start without a duration does not leave its instant speed behind for the next start.
TEST(UITweener, AnInstantStartDoesNotHurryTheNextOne) {
  rt::test::World w;
  rt::GameObject* go = rt::GameObject::Create("Badge");
  TweenScale::Begin(*go, 0.5f, {2, 2, 2});
  w.Advance(1);
  TweenScale::Begin(*go, 0, {1, 1, 1});
  // The end value is there before a frame has run. The next tween takes it as its start.
  ASSERT_EQ(go->transform().localScale(), (rt::Vec3{1, 1, 1}));
  TweenScale* tween = TweenScale::Begin(*go, 0.5f, {3, 3, 3});
  // Half of 0.5 s takes the scale from 1 to 2 on its way to 3. At a leftover instant speed it
  // would already be 3 and the tween disabled.
  w.Advance(0.25);
  EXPECT_TRUE(tween->enabled());
  EXPECT_NEAR(go->transform().localScale().x, 2, 0.1);
}

TEST(UITweener, EaseThenCurve) {
  rt::test::World w;
  Probe* probe = MakeProbe(UITweener::Style::Once, 1);
  probe->easeType = rt::EaseType::easeInQuad;
  probe->set_enabled(false);
  probe->Sample(0.5f, false);
  EXPECT_FLOAT_EQ(probe->applied, 0.25f);
  probe->animationCurve = {CurveKey{{0, 0, 2, 2}}, CurveKey{{1, 2, 2, 2}}};  // doubles
  // The order matters: easing first gives 0.5 * 0.5 = 0.25, which the curve doubles to 0.5. The
  // curve first would give 1, and easing would leave it at 1.
  probe->Sample(0.5f, false);
  EXPECT_FLOAT_EQ(probe->applied, 0.5f);
}

TEST(TweenWidth, WidthsAreWholeUnits) {
  rt::test::World w;
  rt::GameObject* bar = rt::GameObject::Create("Bar");
  auto* tween = TweenWidth::Begin(*bar, 1, 3);
  // Begin takes the present width as the start, which is 100 for a new object.
  EXPECT_EQ(tween->from, 100);
  struct Case {
    float factor;
    float width;
  } cases[] = {{0, 100}, {0.3f, 71}, {0.5f, 52}, {0.995f, 3}, {1, 3}};  // 100 - 97 f, rounded
  // At 0.3 the exact width is 70.9 and at 0.5 it is 51.5. Cutting off the fraction would give 70
  // and 51 instead of 71 and 52.
  for (const Case& c : cases) {
    tween->Sample(c.factor, false);
    EXPECT_EQ(bar->transform().sizeDelta().x, c.width) << c.factor;
  }
  // A duration of 0 applies the end at once.
  EXPECT_EQ(TweenWidth::Begin(*bar, 0, 40), tween);  // the same component, group 0
  EXPECT_EQ(bar->transform().sizeDelta().x, 40);
  EXPECT_FALSE(tween->enabled());
}

TEST(TweenText, ShowsTheNumberRoundedToItsDigits) {
  struct Case {
    double v;
    int digits;
    const char* text;
  } cases[] = {{3.14159, 2, "3.14"}, {3.5, 2, "3.5"}, {12.6, 0, "13"}, {-0.001, 1, "0"}};
  // Trailing zeros are dropped, so 3.5 with two digits stays "3.5", and a small negative number
  // rounds to "0" without a minus sign.
  for (const Case& c : cases) EXPECT_EQ(RoundedText(c.v, c.digits), c.text) << c.v;
}

// A pressable image in a canvas, with scale feedback.
struct ScaledButton {
  rt::GameObject* go;
  UIButtonScale* effect;
};

// The rest scale is set before the effect is added, so the effect finds it whenever it reads it.
// The canvas parent gives the button the path "Canvas/Ok" that the click uses.
ScaledButton MakeScaledButton(rt::Vec3 rest) {
  rt::GameObject* canvas = rt::GameObject::Create("Canvas");
  canvas->AddComponent<rt::Canvas>();
  rt::GameObject* go = rt::GameObject::Create("Ok", &canvas->transform());
  go->transform().set_localScale(rest);
  go->AddComponent<rt::Image>();
  go->AddComponent<rt::Button>();
  return {go, go->AddComponent<UIButtonScale>()};
}

TEST(UIButtonScale, PressAndReleaseEndExactlyAtRest) {
  rt::test::World w;
  const rt::Vec3 rest{1.3f, 0.7f, 1};
  ScaledButton b = MakeScaledButton(rest);
  w.Step();
  rt::PointerEventData pointer;
  b.effect->OnPointerDown(pointer);
  w.Advance(0.05);  // half-way down
  const rt::Vec3 scale = b.go->transform().localScale();
  EXPECT_LT(scale.x, 1.3f);
  EXPECT_GT(scale.x, 0.95f);
  b.effect->OnPointerUp(pointer);
  w.Advance(0.2);
  // An exact comparison: the release has to aim at the stored rest scale, not at the half-way
  // scale it started from or at a value with rounding left in it.
  EXPECT_EQ(b.go->transform().localScale(), rest);

  // Through the event system, by a click.
  w.Click("Canvas/Ok");
  w.Advance(0.2);
  EXPECT_EQ(b.go->transform().localScale(), rest);
}

TEST(UIButtonScale, HiddenMidPressItComesBackAtRest) {
  rt::test::World w;
  ScaledButton b = MakeScaledButton({1, 1, 1});
  w.Step();
  rt::PointerEventData press;
  b.effect->OnPointerDown(press);
  w.Advance(0.2);
  EXPECT_EQ(b.go->transform().localScale(), (rt::Vec3{0.95f, 0.95f, 0.95f}));
  // Pressed again while already at 0.95. An effect that took the scale found at the press for its
  // rest would come back at 0.95.
  b.effect->OnPointerDown(press);
  w.Step(2);
  b.go->SetActive(false);
  b.go->SetActive(true);
  w.Advance(0.2);
  EXPECT_EQ(b.go->transform().localScale(), (rt::Vec3{1, 1, 1}));
  const auto* tween = b.go->GetComponent<TweenScale>();
  ASSERT_NE(tween, nullptr);
  // A press tween still running after the object is shown again would pull the scale away from
  // rest.
  EXPECT_FALSE(tween->enabled());
}

TEST(TweenOnUIShow, EveryShowReplaysTheTweensOnItsObject) {
  rt::test::World w;
  rt::GameObject* screen = rt::GameObject::Create("Screen");
  auto* fade = screen->AddComponent<Probe>();
  fade->duration = 0.2f;
  auto* replay = screen->AddComponent<TweenOnUIShow>();
  w.Advance(0.5);
  ASSERT_EQ(fade->applied, 1);
  replay->OnUIShow({});
  EXPECT_TRUE(fade->enabled());
  // No frame has passed since OnUIShow, so the show itself puts the tween back near its start.
  EXPECT_LT(fade->applied, 0.1f);
  w.Advance(0.5);
  EXPECT_EQ(fade->applied, 1);
  EXPECT_EQ(fade->finishedSamples, 2);
}

}  // namespace
}  // namespace xq::testing
