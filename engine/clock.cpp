/*
 * Supplies elapsed-time readings from std::chrono::steady_clock, as fractional milliseconds that
 * never run backwards.
 */
#include "engine/clock.h"

#include <chrono>

namespace engine {

MillisClock SteadyMillisClock() {
  return [] {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
  };
}

}  // namespace engine
