/*
 * Holds the frames of spawned tasks and destroys the finished or cancelled ones in a sweep at the
 * end of each frame.
 */
#include "runtime/core/task_registry.h"

#include <algorithm>

#include "runtime/core/world.h"

namespace rt {

TaskRegistry::TaskRegistry(World& world) {
  world.AddSystem(Phase::EndOfFrame, "spawned tasks", [this] { Sweep(); });
}

TaskRegistry::~TaskRegistry() {
  for (Kept& k : kept_) k.frame.destroy();
}

void TaskRegistry::Keep(std::shared_ptr<detail::TaskStateBase> state, std::coroutine_handle<> frame,
                        const detail::TaskPromiseBase* promise) {
  kept_.push_back({std::move(state), frame, promise});
}

void TaskRegistry::Sweep() {
  // Destroying a frame runs destructors that may spawn or end other tasks: split first.
  std::vector<Kept> ended, running;
  for (Kept& k : kept_) {
    // Cancelled() reads the promise, which lives inside the frame, so this must be decided before
    // the frame is destroyed.
    const bool over = k.state->done() || k.promise->Cancelled();
    (over ? ended : running).push_back(std::move(k));
  }
  // The new list is in place before any destructor runs, so a task spawned by one lands in kept_
  // and is not overwritten.
  kept_ = std::move(running);
  for (Kept& k : ended) k.frame.destroy();
}

}  // namespace rt
