// The busy indicator and the black layer on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "framework/ui/dialogs/black.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas_group.h"

namespace xq {
namespace {

// The group is in place before T is added, but T's CanvasGroup field is set only once AddComponent
// returns, so whatever T does while being added can't use that field yet.
template <class T>
T* Place(const char* name) {
  rt::GameObject* go = rt::GameObject::Create(name);
  auto* group = go->AddComponent<rt::CanvasGroup>();
  group->alpha = 0;
  T* t = go->AddComponent<T>();
  t->CanvasGroup = group;
  return t;
}

class TipsTest : public ::testing::Test {
 protected:
  // Frames are 0.05 s long, so Advance(0.15) is three frames and a time check can be off by about
  // one frame.
  rt::test::World w{{.frameTime = 0.05}};
};

TEST_F(TipsTest, WaitTipFadesInAndHidesAtOnce) {
  WaitTip* tip = Place<WaitTip>("WaitTip");
  EXPECT_EQ(WaitTip::Ins, tip);
  EXPECT_FALSE(tip->gameObject()->activeSelf());

  WaitTip::Show();
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  w.Advance(0.15);
  EXPECT_FLOAT_EQ(tip->CanvasGroup->alpha, 1);
  w.Advance(0.85);
  WaitTip::Hide();
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  // No frame runs between Hide and these checks, so hiding has no fade-out and leaves alpha ready
  // for the next fade.
  EXPECT_EQ(tip->CanvasGroup->alpha, 0);

  // The first Show's timer is gone: a later Show stays up for its own full 3 s.
  w.Advance(1.5);
  // This is 2.5 s after the first Show. A timer left over from it would fire 0.5 s from now, well
  // before the check at 2.9 s.
  WaitTip::Show(true);
  w.Advance(2.9);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  w.Advance(0.2);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(TipsTest, WaitTipAutoHidesOnRealTimeAndTheEarliestTimerWins) {
  WaitTip* tip = Place<WaitTip>("WaitTip");
  // With the scale at 0, scaled time stands still, so a tip that hides between 2.9 and 3.1 s must
  // be counting unscaled time.
  w.SetTimeScale(0);
  WaitTip::Show(true);
  w.Advance(2.9);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  w.Advance(0.2);
  EXPECT_FALSE(tip->gameObject()->activeSelf());

  w.SetTimeScale(1);
  WaitTip::Show(true);
  w.Advance(2);
  WaitTip::Show(true);
  // That makes 3.1 s since the first Show but only 1.1 s since the second, so showing again
  // doesn't extend the wait.
  w.Advance(1.1);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  WaitTip::Show(false);
  // The second Show's timer was due 1.9 s from here. The tip outlasts it, so hiding dropped that
  // timer too, and Show(false) starts none.
  w.Advance(10);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
}

TEST_F(TipsTest, BlackRunsItsCallbacksAtFullBlackAndAtTheEnd) {
  Black* black = Place<Black>("Black");
  EXPECT_FALSE(black->gameObject()->activeSelf());
  std::vector<std::pair<char, double>> calls;
  auto note = [&](char c) {
    return [&calls, c, this] { calls.emplace_back(c, w.world().clock().unscaledTime()); };
  };
  Black::FadeOutIn(1.0f, note('a'), note('b'));
  EXPECT_TRUE(black->gameObject()->activeSelf());
  EXPECT_EQ(black->CanvasGroup->alpha, 0);
  // The duration covers both halves: 0.5 s to full black, then 0.5 s back. The tolerance of 0.051
  // allows one frame plus rounding.
  w.Advance(0.5);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, 'a');
  EXPECT_NEAR(calls[0].second, 0.5, 0.051);
  EXPECT_FLOAT_EQ(black->CanvasGroup->alpha, 1);
  w.Advance(0.5);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].first, 'b');
  EXPECT_NEAR(calls[1].second, 1.0, 0.051);
  EXPECT_FALSE(black->gameObject()->activeSelf());
}

TEST_F(TipsTest, ANewFadeCancelsTheRunningOnesCallbacks) {
  Place<Black>("Black");
  std::vector<char> calls;
  Black::FadeOutIn(
      1.0f, [&] { calls.push_back('a'); }, [&] { calls.push_back('b'); });
  // The first fade is still short of full black at 0.5 s, so neither of its callbacks has run when
  // the second fade replaces it.
  w.Advance(0.3);
  Black::FadeOutIn(
      1.0f, [&] { calls.push_back('c'); }, [&] { calls.push_back('d'); });
  w.Advance(2);
  EXPECT_EQ(calls, (std::vector<char>{'c', 'd'}));

  Black::FadeIn(0.35f, [&] { calls.push_back('e'); });
  // FadeIn starts from full black at once, before a frame has run.
  EXPECT_EQ(Black::Ins->CanvasGroup->alpha, 1);
  w.Advance(0.4);
  EXPECT_EQ(calls.back(), 'e');
  EXPECT_FALSE(Black::Ins->gameObject()->activeSelf());
}

TEST_F(TipsTest, WithoutTheSceneObjectsNothingHappensButALog) {
  WaitTip::Show();
  // No Black was placed in this test, so the callback must be dropped, neither run at once nor
  // after the second that the fade would take.
  Black::FadeIn(1, [] { FAIL(); });
  w.Advance(2);
  EXPECT_TRUE(w.HasLog("WaitTip", rt::LogLevel::Error));
  EXPECT_TRUE(w.HasLog("Black", rt::LogLevel::Error));
}

}  // namespace
}  // namespace xq
