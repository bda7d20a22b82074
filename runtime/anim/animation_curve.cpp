/*
 * Keeps keyframes ordered by time and finds the pair around a moment by binary search, then blends
 * their values and tangents. The search relies on that order, which the constructor and AddKey
 * both keep.
 */
#include "runtime/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {
namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
  const float span = k1.time - k0.time;
  // Two keys at one time leave no span to divide by.
  if (span <= 0) return k1.value;
  // An infinite slope on either side holds the earlier value up to the next key.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // From (0, 10) to (2, 20) the slope is 5; equal facing tangents of that slope make the cubic a
  // straight line.
  const float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, Earlier), key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const Keyframe probe{time, 0, 0, 0};
  // With a time strictly between the first and last key, both neighbours exist.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), probe, Earlier);
  return Hermite(*(next - 1), *next, time);
}

}  // namespace rt
