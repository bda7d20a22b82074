/*
 * Drives frames or polling steps from the calling thread while other work proceeds in real time.
 * StepWithHost lets the host go idle on both sides of a frame, and StepUntil checks its condition
 * before the first step, so it may take none.
 */
#include "tests/support/host/hosted_steps.h"

#include <chrono>
#include <thread>

#include "runtime/core/time.h"

namespace xq::test {

void StepWithHost(rt::test::World& world, DesktopHost& host, std::atomic<double>& hostNow,
                  int frames) {
  for (int i = 0; i < frames; ++i) {
    host.WaitIdle();
    world.Step();
    hostNow = rt::Time::unscaledTime();
    host.WaitIdle();
  }
}

bool StepUntil(const std::function<void()>& step, const std::function<bool()>& ready,
               double limitSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace xq::test
