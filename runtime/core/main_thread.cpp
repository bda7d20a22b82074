/*
 * Holds actions until the main thread drains them in one batch; the free functions reach the
 * running world's queue or its end-of-frame list.
 */
#include "runtime/core/main_thread.h"

#include "runtime/core/guard.h"
#include "runtime/core/world.h"

namespace rt {

void MainThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

void MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // The lock is already released here, so an action may itself call Post; that lands in pending_
  // and waits for the next RunPending.
  for (auto& action : batch) Guarded("main-thread action", action);
}

std::size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

namespace MainThread {
bool Post(std::function<void()> action) {
  return World::PostToCurrent(std::move(action));
}
}  // namespace MainThread

void NextFrame(std::function<void()> action) {
  World::Get().mainThread().Post(std::move(action));
}

void EndOfFrame(std::function<void()> action) {
  World::Get().AtEndOfFrame(std::move(action));
}

}  // namespace rt
