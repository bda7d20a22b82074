#pragma once
// The easing of the template tweens, by type number (see rt::EaseType). There is one
// implementation of the formulas, in the runtime: code tweens and template tweens share it.

#include "runtime/anim/ease.h"

namespace xq::EaseManager {

using EaseType = rt::EaseType;

// From `start` to `end` at progress `v`.
inline float Evaluate(EaseType type, float start, float end, float v) {
  return rt::ease::Evaluate(type, start, end, v);
}

}  // namespace xq::EaseManager
