/*
 * Maps progress to an eased value with one small formula for each kind of ease. Evaluate has
 * Fraction pick the formula by type, then scales the result from start to end. The out forms are
 * mostly the in forms turned around, and the in-out forms squeeze one of each into half the
 * progress and half the height. Nothing is stored between calls, so the same input gives the same
 * result.
 */
#include "runtime/anim/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::ease {
namespace {

// Every function below maps progress v to the eased fraction of the change (0 at v = 0, 1 at
// v = 1 for all but the overshooting and oscillating kinds); Evaluate scales it.

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
// InOutBack draws each half at half height, so its constant is larger to keep the swing near 0.1.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
constexpr double kElasticPeriod = 0.3;
// A quarter period puts the wave at -1 for u = 0, which makes OutElastic's formula start at 1 - 1
// = 0.
constexpr double kElasticShift = kElasticPeriod / 4;

double InQuad(double v) {
  return v * v;
}
// The same as 1 - (1 - v)^2: 0.5 gives 0.75.
double OutQuad(double v) {
  return -v * (v - 2);
}
// Progress is doubled and each half has its own parabola, meeting at 0.5: 0.25 gives 0.125 and
// 0.75 gives 0.875.
double InOutQuad(double v) {
  v *= 2;
  if (v < 1) return 0.5 * v * v;
  v -= 1;
  return -0.5 * (v * (v - 2) - 1);
}

double InCubic(double v) {
  return v * v * v;
}
double OutCubic(double v) {
  // Shifted to run from -1 to 0, where the cube is negative and climbs to 0: 0.5 gives -0.125 + 1
  // = 0.875.
  v -= 1;
  return v * v * v + 1;
}
double InOutCubic(double v) {
  v *= 2;
  if (v < 1) return 0.5 * v * v * v;
  // After doubling, the second half runs from 1 to 2; taking off 2 brings it to -1..0 as in
  // OutCubic. 0.75 gives 0.5 * (-0.125 + 2) = 0.9375.
  v -= 2;
  return 0.5 * (v * v * v + 2);
}

double InQuart(double v) {
  return v * v * v * v;
}
double OutQuart(double v) {
  v -= 1;
  // An even power loses the sign of the shifted v, so it is subtracted from 1 where the cubic form
  // adds: 0.5 gives 0.9375.
  return -(v * v * v * v - 1);
}
double InOutQuart(double v) {
  v *= 2;
  if (v < 1) return 0.5 * v * v * v * v;
  v -= 2;
  // The sign is turned for the same reason as in OutQuart; at the middle this gives -0.5 * (1 - 2)
  // = 0.5.
  return -0.5 * (v * v * v * v - 2);
}

double InQuint(double v) {
  return v * v * v * v * v;
}
double OutQuint(double v) {
  v -= 1;
  // An odd power keeps its sign, so 1 is added as in OutCubic: 0.5 gives 0.96875.
  return v * v * v * v * v + 1;
}
double InOutQuint(double v) {
  v *= 2;
  if (v < 1) return 0.5 * v * v * v * v * v;
  v -= 2;
  return 0.5 * (v * v * v * v * v + 2);
}

double InSine(double v) {
  // The first quarter of a cosine wave: 0.5 gives about 0.293, where OutSine gives about 0.707.
  return 1 - std::cos(v * kPi / 2);
}
double OutSine(double v) {
  return std::sin(v * kPi / 2);
}
double InOutSine(double v) {
  return -0.5 * (std::cos(kPi * v) - 1);
}

// No special cases at the ends: in-expo starts at 2^-10 of the change.
double InExpo(double v) {
  return std::exp2(10 * (v - 1));
}
double OutExpo(double v) {
  // Starts at exactly 0 and stops 2^-10 short of 1.
  return 1 - std::exp2(-10 * v);
}
double InOutExpo(double v) {
  v *= 2;
  if (v < 1) return 0.5 * std::exp2(10 * (v - 1));
  v -= 1;
  // Both halves meet at 0.5, and each end is off by half of 2^-10.
  return 0.5 * (2 - std::exp2(-10 * v));
}

double InCirc(double v) {
  // A quarter circle: 0.6 gives 1 - 0.8 = 0.2.
  return -(std::sqrt(1 - v * v) - 1);
}
double OutCirc(double v) {
  v -= 1;
  return std::sqrt(1 - v * v);
}
double InOutCirc(double v) {
  v *= 2;
  if (v < 1) return -0.5 * (std::sqrt(1 - v * v) - 1);
  v -= 2;
  return 0.5 * (std::sqrt(1 - v * v) + 1);
}

double Linear(double v) {
  return std::max(v, 0.0);
}

double Spring(double v) {
  // Keeps 1 - v from going negative, as pow with a fractional exponent has no real result there.
  // At v = 1 the sine term is multiplied by 0 and the result is 1.
  v = std::clamp(v, 0.0, 1.0);
  return (std::sin(v * kPi * (0.2 + 2.5 * v * v * v)) * std::pow(1 - v, 2.2) + v) *
         (1 + 1.2 * (1 - v));
}

// Four parabolas of the same steepness. As k is d squared, the first reaches 1 at v = 1 / d; the
// later ones dip to 0.75, 0.9375 and 0.984375 at their centres, and the last ends at 1.
double OutBounce(double v) {
  constexpr double k = 7.5625;
  constexpr double d = 2.75;
  if (v < 1 / d) return k * v * v;
  if (v < 2 / d) {
    v -= 1.5 / d;
    return k * v * v + 0.75;
  }
  if (v < 2.5 / d) {
    v -= 2.25 / d;
    return k * v * v + 0.9375;
  }
  v -= 2.625 / d;
  return k * v * v + 0.984375;
}
double InBounce(double v) {
  // Turned around in both directions, so the small bounces come first.
  return 1 - OutBounce(1 - v);
}
double InOutBounce(double v) {
  if (v < 0.5) return 0.5 * InBounce(2 * v);
  return 0.5 * OutBounce(2 * v - 1) + 0.5;
}

double InBack(double v) {
  constexpr double s = kBackOvershoot;
  // Below 0 until v = s / (s + 1), about 0.63.
  return v * v * ((s + 1) * v - s);
}
double OutBack(double v) {
  constexpr double s = kBackOvershoot;
  v -= 1;
  return v * v * ((s + 1) * v + s) + 1;
}
double InOutBack(double v) {
  constexpr double s = kBackInOutOvershoot;
  v *= 2;
  if (v < 1) return 0.5 * (v * v * ((s + 1) * v - s));
  v -= 2;
  return 0.5 * (v * v * ((s + 1) * v + s) + 2);
}

double ElasticWave(double u) {
  return std::sin((u - kElasticShift) * 2 * kPi / kElasticPeriod);
}

// The oscillating formulas come close to, but do not reach, their ends: pin them.
double InElastic(double v) {
  if (v == 0) return 0;
  if (v == 1) return 1;
  return -std::exp2(10 * (v - 1)) * ElasticWave(v - 1);
}
double OutElastic(double v) {
  if (v == 0) return 0;
  if (v == 1) return 1;
  return 1 + std::exp2(-10 * v) * ElasticWave(v);
}
double InOutElastic(double v) {
  if (v == 0) return 0;
  if (v == 1) return 1;
  // Runs from -1 to 1 around the middle, where the second branch gives 1 - 0.5 = 0.5.
  const double u = 2 * v - 1;
  if (v < 0.5) return -0.5 * std::exp2(10 * u) * ElasticWave(u);
  return 1 + 0.5 * std::exp2(-10 * u) * ElasticWave(u);
}

double Fraction(EaseType type, double v) {
  switch (type) {
    case EaseType::easeInQuad:
      return InQuad(v);
    case EaseType::easeOutQuad:
      return OutQuad(v);
    case EaseType::easeInOutQuad:
      return InOutQuad(v);
    case EaseType::easeInCubic:
      return InCubic(v);
    case EaseType::easeOutCubic:
      return OutCubic(v);
    case EaseType::easeInOutCubic:
      return InOutCubic(v);
    case EaseType::easeInQuart:
      return InQuart(v);
    case EaseType::easeOutQuart:
      return OutQuart(v);
    case EaseType::easeInOutQuart:
      return InOutQuart(v);
    case EaseType::easeInQuint:
      return InQuint(v);
    case EaseType::easeOutQuint:
      return OutQuint(v);
    case EaseType::easeInOutQuint:
      return InOutQuint(v);
    case EaseType::easeInSine:
      return InSine(v);
    case EaseType::easeOutSine:
      return OutSine(v);
    case EaseType::easeInOutSine:
      return InOutSine(v);
    case EaseType::easeInExpo:
      return InExpo(v);
    case EaseType::easeOutExpo:
      return OutExpo(v);
    case EaseType::easeInOutExpo:
      return InOutExpo(v);
    case EaseType::easeInCirc:
      return InCirc(v);
    case EaseType::easeOutCirc:
      return OutCirc(v);
    case EaseType::easeInOutCirc:
      return InOutCirc(v);
    case EaseType::spring:
      return Spring(v);
    case EaseType::easeInBounce:
      return InBounce(v);
    case EaseType::easeOutBounce:
      return OutBounce(v);
    case EaseType::easeInOutBounce:
      return InOutBounce(v);
    case EaseType::easeInBack:
      return InBack(v);
    case EaseType::easeOutBack:
      return OutBack(v);
    case EaseType::easeInOutBack:
      return InOutBack(v);
    case EaseType::easeInElastic:
      return InElastic(v);
    case EaseType::easeOutElastic:
      return OutElastic(v);
    case EaseType::easeInOutElastic:
      return InOutElastic(v);
    case EaseType::linear:
    case EaseType::punch:  // punch animates linearly
      break;
  }
  return Linear(v);  // also any value stored outside the enum
}

}  // namespace

float Evaluate(EaseType type, float start, float end, float v) {
  const double a = start;
  // The difference is taken in double, so the only rounding to float is that of the final result.
  const double c = double(end) - a;
  return float(a + c * Fraction(type, v));
}

}  // namespace rt::ease
