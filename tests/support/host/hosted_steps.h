#pragma once

#include <atomic>
#include <functional>

#include "host/desktop_host.h"
#include "runtime/testing/test_world.h"

namespace xq::test {

// Frames of a headless world bound to a desktop host: the host's pending answers are delivered
// before each frame, and its clock follows the world's unscaled time.
void StepWithHost(rt::test::World& world, DesktopHost& host, std::atomic<double>& hostNow,
                  int frames);

// Calls `step` until `ready` holds, false when `limitSeconds` of real time passed first.
bool StepUntil(const std::function<void()>& step, const std::function<bool()>& ready,
               double limitSeconds);

}  // namespace xq::test
