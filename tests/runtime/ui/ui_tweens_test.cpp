/*
 * Runs fades and colour tweens on UI objects by stepping a test world, and checks values part-way,
 * at the end and after a target is destroyed. Nothing starts the tweens explicitly; stepping the
 * world moves them on. A step is 1/60 s, so 6 steps make 0.1 s.
 */
#include "runtime/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "runtime/anim/sequence.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas_group.h"
#include "ui_fixture.h"

namespace rt::testing {
namespace {

TEST(UiTweens, ATipFadesInHoldsFadesOutAndHidesAtTwoSeconds) {
  rt::test::World w;
  GameObject* tip = MakeChild(MakeCanvas("Tips"), "Tip");
  auto* group = tip->AddComponent<CanvasGroup>();
  group->alpha = 0;
  double hiddenAt = -1;
  auto s = tw::NewSequence();
  // 0.2 + 1.2 + 0.6 = 2.0 s, after which the callback hides the tip.
  s->Append(tw::Fade(group, 1, 0.2f)).AppendInterval(1.2f).Append(tw::Fade(group, 0, 0.6f));
  s->AppendCallback([&] {
    tip->SetActive(false);
    hiddenAt = Time::time();
  });
  w.Step(6);
  EXPECT_GT(group->alpha, 0.5f);  // the default ease is quick out of the start
  EXPECT_LT(group->alpha, 1);
  w.Step(6);
  EXPECT_EQ(group->alpha, 1);
  w.Advance(2);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_NEAR(hiddenAt, 2.0, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(tip->activeSelf());
}

TEST(UiTweens, GraphicFadeKeepsTheOtherChannelsAndDiesWithItsGraphic) {
  rt::test::World w;
  GameObject* root = MakeCanvas("Panel");
  auto* a = MakeChild(root, "A")->AddComponent<Swatch>();
  a->set_color({1, 0.5f, 0, 1});
  tw::Fade(a, 0.25f, 0.5f);
  auto* b = MakeChild(root, "B")->AddComponent<Swatch>();
  tw::ColorTo(b, {0, 0, 1, 1}, 0.5f)->SetEase(tw::Ease::linear);
  // 15 steps are 0.25 s, half of the linear tween, so red and green are half-way from 1 to 0.
  w.Step(15);
  EXPECT_NEAR(b->color().r, 0.5f, 1e-4);
  EXPECT_NEAR(b->color().g, 0.5f, 1e-4);
  EXPECT_EQ(b->color().b, 1);
  Destroy(b->gameObject());
  // Time now stands at 0.75 s, past both durations. B was destroyed half-way, and its tween must
  // neither linger nor touch it.
  w.Step(30);
  EXPECT_EQ(a->color(), (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_EQ(tw::Tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace rt::testing
