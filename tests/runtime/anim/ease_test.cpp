/*
 * Checks each easing kind against a table of reference fractions, then the behaviour at the ends
 * and outside the 0 to 1 range. The table is walked by index, and a row's enum value must equal
 * its index, so the order and length of the table are tested along with the curves. Each sample
 * goes through both forms of Evaluate: the bare fraction and the value between two given ends.
 */
#include "runtime/anim/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt {
namespace {

// The columns of at pair by index with kProgress, so the two arrays must change together.
struct EaseRow {
  EaseType type;
  float at[5];  // eased fraction at progress 0, 0.25, 0.5, 0.75, 1
};

// Reference values worked out independently from the formulas the easing must follow.
constexpr EaseRow kRows[] = {
    {EaseType::easeInQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {EaseType::easeOutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {EaseType::easeInOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {EaseType::easeInCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {EaseType::easeOutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {EaseType::easeInOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {EaseType::easeInQuart, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {EaseType::easeOutQuart, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {EaseType::easeInOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
    {EaseType::easeInQuint, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {EaseType::easeOutQuint, {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {EaseType::easeInOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
    {EaseType::easeInSine, {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {EaseType::easeOutSine, {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {EaseType::easeInOutSine, {0, 0.146446609, 0.5, 0.853553391, 1}},
    {EaseType::easeInExpo, {0.0009765625, 0.00552427173, 0.03125, 0.176776695, 1}},
    {EaseType::easeOutExpo, {0, 0.823223305, 0.96875, 0.994475728, 0.999023438}},
    {EaseType::easeInOutExpo, {0.00048828125, 0.015625, 0.5, 0.984375, 0.999511719}},
    {EaseType::easeInCirc, {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {EaseType::easeOutCirc, {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {EaseType::easeInOutCirc, {0, 0.0669872981, 0.5, 0.933012702, 1}},
    {EaseType::linear, {0, 0.25, 0.5, 0.75, 1}},
    {EaseType::spring, {0, 0.663336709, 1.0510158, 0.986345141, 1}},
    {EaseType::easeInBounce, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {EaseType::easeOutBounce, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {EaseType::easeInOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {EaseType::easeInBack, {-0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {EaseType::easeOutBack, {2.22044605e-16, 0.817409688, 1.0876975, 1.06413656, 1}},
    {EaseType::easeInOutBack, {-0, -0.0996818437, 0.5, 1.09968184, 1}},
    {EaseType::easeInElastic, {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
    {EaseType::easeOutElastic, {0, 0.911611652, 1.015625, 1.00552427, 1}},
    {EaseType::easeInOutElastic, {0, -0.0078125, 0.5, 1.0078125, 1}},
    {EaseType::punch, {0, 0.25, 0.5, 0.75, 1}},
};

// All five are exact in binary, so the progress itself adds no rounding to the comparison.
constexpr float kProgress[] = {0, 0.25f, 0.5f, 0.75f, 1};

TEST(Ease, EveryTypeMatchesItsReferenceValues) {
  // An assert, not an expect: a kind added to the enum without a row here ends the test before any
  // row is compared.
  ASSERT_EQ(std::size(kRows), size_t(kEaseTypeCount));
  for (size_t row = 0; row < std::size(kRows); ++row) {
    const EaseRow& r = kRows[row];
    EXPECT_EQ(int(r.type), int(row)) << "rows follow the enum's stored numbers";
    for (int i = 0; i < 5; ++i) {
      const float v = kProgress[i];
      // For easeInQuad at 0.5 the fraction is 0.25, so going from 2 to -6 must give 2 - 8 * 0.25 =
      // 0. The falling range catches a wrong sign, and its tolerance is wider because the span of
      // 8 also scales the error.
      EXPECT_NEAR(ease::Evaluate(r.type, v), r.at[i], 1e-6) << int(r.type) << " at " << v;
      // Between other ends the fraction scales the change.
      EXPECT_NEAR(ease::Evaluate(r.type, 2, -6, v), 2 - 8 * r.at[i], 1e-5)
          << int(r.type) << " at " << v;
    }
  }
}

// The elastic checks compare exactly, so both ends must come back as given, not as a value close
// to them.
TEST(Ease, ElasticIsPinnedToItsEndsButExpoIsNot) {
  for (EaseType t :
       {EaseType::easeInElastic, EaseType::easeOutElastic, EaseType::easeInOutElastic}) {
    EXPECT_EQ(ease::Evaluate(t, 3, 7, 0), 3);
    EXPECT_EQ(ease::Evaluate(t, 3, 7, 1), 7);
  }
  // The exponential kinds keep their remainder of 2^-10, about 0.00098: easeInExpo starts that far
  // above 0 and easeOutExpo stops that far short of 1. Code that needs the exact end must set it
  // itself.
  EXPECT_FLOAT_EQ(ease::Evaluate(EaseType::easeInExpo, 0), std::exp2(-10.f));
  EXPECT_FLOAT_EQ(ease::Evaluate(EaseType::easeOutExpo, 1), 1 - std::exp2(-10.f));
}

// Callers that need a bounded result must limit progress themselves: easeInQuad at 2 gives 2 * 2 =
// 4, while spring at 1.5 stays at 1.
TEST(Ease, ProgressOutsideTheRange) {
  struct Case {
    EaseType type;
    float v, expected;
  } cases[] = {
      {EaseType::linear, -0.5f, 0},    // below 0 taken as 0
      {EaseType::linear, 1.5f, 1.5f},  // above 1 not clamped
      {EaseType::punch, -2, 0},
      {EaseType(99), 0.25f, 0.25f},  // a stored number outside the enum is linear
      {EaseType::spring, 1.5f, 1},   // spring clamps both ways
      {EaseType::spring, -1, 0},
      {EaseType::easeInQuad, 2, 4},  // the polynomial kinds extrapolate
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ease::Evaluate(c.type, c.v), c.expected, 1e-6) << int(c.type) << " at " << c.v;
  }
}

}  // namespace
}  // namespace rt
