#pragma once

#include <functional>

namespace engine {

// Milliseconds read from a monotonic clock with an arbitrary origin. The search only compares
// two readings, so any steady source will do (the runtime's real-time clock, a fake in tests).
using MillisClock = std::function<double()>;

MillisClock SteadyMillisClock();

}  // namespace engine
