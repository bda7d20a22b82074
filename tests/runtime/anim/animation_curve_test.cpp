#include "runtime/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rt {
namespace {

TEST(AnimationCurve, HermiteSegmentsBetweenKeys) {
  // A flat-tangent key pair is the smoothstep 3s^2 - 2s^3 scaled to the span.
  const AnimationCurve smooth({{0, 0, 0, 0}, {2, 10, 0, 0}});
  // Slopes of 2 and -2 into a flat peak at time 1.
  const AnimationCurve hill({{0, 0, 0, 2}, {1, 1, 0, 0}, {2, 0, -2, 0}});
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
  struct Case {
    const AnimationCurve* curve;
    float time, expected;
  } cases[] = {
      {&smooth, 0.5f, 10 * (3 * 0.0625f - 2 * 0.015625f)},
      {&smooth, 1, 5},
      {&smooth, -1, 0},      // before the first key
      {&smooth, 3, 10},      // after the last key
      {&hill, 0.5f, 0.75f},  // h10·2 + h01 = 0.25 + 0.5
      {&hill, 1, 1},
      {&hill, 1.5f, 0.75f},  // mirror image
      {&line, 0.3f, 0.3f},
      {&line, 0.9f, 0.9f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5) << c.time;
}

TEST(AnimationCurve, StepsEmptyCurvesAndUnsortedKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);

  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_EQ(AnimationCurve({{0.5f, 7, 0, 0}}).Evaluate(-3), 7);

  AnimationCurve built({{1, 10, 10, 10}, {0, 0, 10, 10}});
  built.AddKey({0.5f, 5, 10, 10});
  ASSERT_EQ(built.keys().size(), 3u);
  EXPECT_EQ(built.keys()[1].time, 0.5f);
  EXPECT_NEAR(built.Evaluate(0.25f), 2.5f, 1e-5);
  EXPECT_NEAR(built.Evaluate(0.75f), 7.5f, 1e-5);
}

}  // namespace
}  // namespace rt
