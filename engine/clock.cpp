#include "engine/clock.h"

#include <chrono>

MillisClock SteadyMillisClock() {
  return [] {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
  };
}
