#pragma once
// Time that the time scale does not slow: what effects and tweens of the UI run on.

#include "runtime/core/time.h"

namespace xq {

class RealTime {
 public:
  static double time() { return rt::Time::unscaledTime(); }
  static double deltaTime() { return rt::Time::unscaledDeltaTime(); }
};

}  // namespace xq
