#include "runtime/core/task.h"

#include <algorithm>

#include "runtime/core/guard.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/task_registry.h"
#include "runtime/core/world.h"

namespace rt {
namespace detail {

uint64_t TaskStateBase::Await(std::coroutine_handle<> handle, TaskPromiseBase* awaiter) {
  const uint64_t id = nextId_++;
  waiting_.push_back({id, handle, awaiter});
  return id;
}

void TaskStateBase::Forget(uint64_t id) {
  std::erase_if(waiting_, [id](const TaskContinuation& c) { return c.id == id; });
}

// The waiters stay registered until their post runs: one destroyed meanwhile forgets itself
// and is not resumed.
void TaskStateBase::CompleteAndPost() {
  done_ = true;
  for (const TaskContinuation& c : waiting_) {
    MainThread::Post([self = shared_from_this(), id = c.id] { self->ResumePosted(id); });
  }
}

std::coroutine_handle<> TaskStateBase::CompleteAndTake() {
  done_ = true;
  // Waiters may belong to different chains: each is judged by its own, and one whose owner
  // has died is left to be destroyed with its owner's tasks.
  const auto live = std::find_if(waiting_.begin(), waiting_.end(),
                                 [](const TaskContinuation& c) { return !c.awaiter->Cancelled(); });
  if (live == waiting_.end()) return {};
  const std::coroutine_handle<> next = live->handle;
  waiting_.erase(live);
  CompleteAndPost();
  return next;
}

void TaskStateBase::ResumePosted(uint64_t id) {
  auto it = std::find_if(waiting_.begin(), waiting_.end(),
                         [id](const TaskContinuation& c) { return c.id == id; });
  if (it == waiting_.end()) return;
  const TaskContinuation c = *it;
  waiting_.erase(it);
  if (c.awaiter->Cancelled()) return;  // its frame is destroyed with its owner's tasks
  c.handle.resume();
}

bool TaskPromiseBase::Cancelled() const {
  const TaskPromiseBase* root = this;
  while (root->awaitedBy) root = root->awaitedBy;
  return root->ownerLife && !root->ownerLife->alive;
}

void LogTaskFailure(const std::exception_ptr& error, const char* what) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    LogCurrentException(what);
  }
}

void SpawnFrame(std::shared_ptr<TaskStateBase> state, std::coroutine_handle<> frame,
                TaskPromiseBase* promise, const Object* owner) {
  if (owner) promise->ownerLife = owner->life();
  World::Get().Extension<TaskRegistry>().Keep(std::move(state), frame, promise);
}

}  // namespace detail

Task<void> Delay(double seconds, TimeMode mode) {
  TaskSource<void> source;
  After(
      seconds, [source]() mutable { source.SetResult(); }, mode);
  return source.task();
}

}  // namespace rt
