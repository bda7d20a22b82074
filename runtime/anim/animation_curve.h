#pragma once
// A curve through keyframes with in/out tangents, evaluated piecewise as a cubic Hermite spline.

#include <vector>

namespace rt {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at this key
  float outTangent = 0;  // slope leaving this key; an infinite slope holds the value (a step)
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time here

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  // The value at `time`; outside the keys the first or last key's value holds. An empty curve
  // is 0 everywhere.
  float Evaluate(float time) const;

  void AddKey(Keyframe key);  // keeps the keys in time order
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace rt
