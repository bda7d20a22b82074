#pragma once
// Awaitable tasks: C++20 coroutines for work that waits on replies, dialogs and timers.
//
//   rt::Task<bool> Shop::BuyAsync(int id) {
//     RPCResp resp = co_await proxy_.Buy(id);     // a Task<RPCResp>
//     co_return resp.Success();
//   }
//   owner->Spawn(BuyAsync(3));                    // or: bool ok = co_await BuyAsync(3);
//
// Rules:
// - A task starts at once and runs up to its first suspension inside the call that made it.
// - TaskSource<T> completes a task from outside (a reply, a button). Its awaiters are resumed
//   through the main-thread queue at the next dispatch, never inside SetResult. When a task
//   made by a coroutine ends, the coroutine awaiting it resumes at once, in the same dispatch.
// - An exception ends the task; awaiting it rethrows there.
// - A Task owns its coroutine frame: destroying a task that has not finished destroys the
//   frame (nothing more of it runs). To let a task run without awaiting it, spawn it: a task
//   spawned with an owner object is destroyed (not resumed) once the owner is destroyed, so
//   a screen's task never touches a dead `this`; one spawned without an owner lives as long
//   as the world. A spawned task's failure is logged as an error, as is the failure of a task
//   destroyed without being awaited.
// - Main thread only (a thread with a result posts to the main thread first).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/object.h"
#include "runtime/core/time.h"

namespace rt {

class Object;
template <class T>
class Task;
template <class T>
class TaskSource;

namespace detail {

struct TaskPromiseBase;

// Where a finished task goes on: one coroutine waiting for it.
struct TaskContinuation {
  uint64_t id;
  std::coroutine_handle<> handle;
  TaskPromiseBase* awaiter;
};

// The shared outcome of one task.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
 public:
  bool done() const { return done_; }
  const std::exception_ptr& error() const { return error_; }

  // Registers a waiting coroutine; returns the id that Forget takes.
  uint64_t Await(std::coroutine_handle<> handle, TaskPromiseBase* awaiter);
  void Forget(uint64_t id);
  // Marks the task done and hands every waiter to the main-thread queue.
  void CompleteAndPost();
  // Marks the task done and takes its first waiter for an immediate resume (none when there
  // is none or its chain's owner has died); any others go to the main-thread queue.
  std::coroutine_handle<> CompleteAndTake();

  void SetError(std::exception_ptr error) { error_ = std::move(error); }
  bool observed = false;   // awaited or spawned: someone answers for a failure
  bool frameGone = false;  // the coroutine that makes the task has been destroyed

 private:
  bool done_ = false;
  std::exception_ptr error_;
  std::vector<TaskContinuation> waiting_;
  uint64_t nextId_ = 1;
  void ResumePosted(uint64_t id);
};

void LogTaskFailure(const std::exception_ptr& error, const char* what);

template <class T>
class TaskState final : public TaskStateBase {
 public:
  std::optional<T> value;
};
template <>
class TaskState<void> final : public TaskStateBase {};

// What a task coroutine's promise knows about its place in a chain of awaits.
struct TaskPromiseBase {
  TaskPromiseBase* awaitedBy = nullptr;   // the task coroutine awaiting this one
  std::shared_ptr<const Life> ownerLife;  // the owner's, on the root of a spawned chain
  bool spawned = false;
  // True when the chain's root was spawned with an owner that has died since.
  bool Cancelled() const;
};

// Keeps a spawned task's frame until it ends or its owner dies.
void SpawnFrame(std::shared_ptr<TaskStateBase> state, std::coroutine_handle<> frame,
                TaskPromiseBase* promise, const Object* owner);

template <class T>
struct TaskPromise;

template <class T>
struct TaskPromiseStorage : TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  ~TaskPromiseStorage() { state->frameGone = true; }
  void return_value(T v) { state->value.emplace(std::move(v)); }
};
template <>
struct TaskPromiseStorage<void> : TaskPromiseBase {
  std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
  ~TaskPromiseStorage() { state->frameGone = true; }
  void return_void() {}
};

template <class T>
struct TaskPromise : TaskPromiseStorage<T> {
  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() { this->state->SetError(std::current_exception()); }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
      TaskPromise& p = h.promise();
      const bool spawnedRoot = p.spawned && !p.awaitedBy;
      std::coroutine_handle<> next = p.state->CompleteAndTake();
      if (spawnedRoot && p.state->error()) LogTaskFailure(p.state->error(), "spawned task");
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

// co_await on a task, from a task coroutine.
template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state, TaskPromiseBase* inner)
      : state_(std::move(state)), inner_(inner) {
    state_->observed = true;
  }
  TaskAwaiter(const TaskAwaiter&) = delete;
  TaskAwaiter& operator=(const TaskAwaiter&) = delete;
  ~TaskAwaiter() {
    if (id_) state_->Forget(id_);
    // The awaited coroutine may be gone already (its Task destroyed first).
    if (inner_ && id_ && !state_->frameGone) inner_->awaitedBy = nullptr;
  }

  bool await_ready() const noexcept { return state_->done(); }
  template <class P>
  requires std::is_base_of_v<TaskPromiseBase, P>
  void await_suspend(std::coroutine_handle<P> awaiting) {
    id_ = state_->Await(awaiting, &awaiting.promise());
    if (inner_) inner_->awaitedBy = &awaiting.promise();
  }
  T await_resume() {
    if (id_) state_->Forget(id_);
    id_ = 0;
    if (state_->error()) std::rethrow_exception(state_->error());
    if constexpr (!std::is_void_v<T>) return std::move(*state_->value);
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
  TaskPromiseBase* inner_;  // the awaited coroutine's promise; null for a source's task
  uint64_t id_ = 0;
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  Task(Task&& other) noexcept
      : state_(std::move(other.state_)), frame_(std::exchange(other.frame_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      state_ = std::move(other.state_);
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Task() { Release(); }

  bool done() const { return state_ && state_->done(); }
  bool failed() const { return done() && state_->error(); }

  detail::TaskAwaiter<T> operator co_await() && {
    return detail::TaskAwaiter<T>(state_, frame_ ? &frame_.promise() : nullptr);
  }
  detail::TaskAwaiter<T> operator co_await() & {
    return detail::TaskAwaiter<T>(state_, frame_ ? &frame_.promise() : nullptr);
  }

  // See rt::Spawn.
  void SpawnOn(const Object* owner) && {
    if (!state_) return;
    state_->observed = true;
    if (state_->done()) {
      if (state_->error()) detail::LogTaskFailure(state_->error(), "spawned task");
    } else if (frame_) {
      frame_.promise().spawned = true;
      detail::SpawnFrame(state_, frame_, &frame_.promise(), owner);
      frame_ = {};
    }
    Release();
  }

 private:
  friend struct detail::TaskPromise<T>;
  friend class TaskSource<T>;
  using Frame = std::coroutine_handle<detail::TaskPromise<T>>;

  explicit Task(Frame frame) : state_(frame.promise().state), frame_(frame) {}
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  void Release() {
    if (state_ && state_->done() && state_->error() && !state_->observed && frame_) {
      state_->observed = true;
      detail::LogTaskFailure(state_->error(), "task destroyed without being awaited");
    }
    if (frame_) frame_.destroy();
    frame_ = {};
    state_.reset();
  }

  std::shared_ptr<detail::TaskState<T>> state_;
  Frame frame_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

// Completes a task from outside. Copies share one task; only the first result counts.
template <class T = void>
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> task() const { return Task<T>(state_); }
  bool done() const { return state_->done(); }

  // False (and nothing changes) when the task has already completed.
  template <class U = T>
  requires(!std::is_void_v<U>) bool SetResult(U value) {
    if (state_->done()) return false;
    state_->value.emplace(std::move(value));
    state_->CompleteAndPost();
    return true;
  }
  template <class U = T>
  requires std::is_void_v<U>
  bool SetResult() {
    if (state_->done()) return false;
    state_->CompleteAndPost();
    return true;
  }
  bool SetException(std::exception_ptr error) {
    if (state_->done()) return false;
    state_->SetError(std::move(error));
    state_->CompleteAndPost();
    return true;
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Lets `task` run to its end without being awaited. With an owner, the task is destroyed (not
// resumed) once the owner is destroyed; a failure is logged.
template <class T>
void Spawn(Task<T> task, const Object* owner = nullptr) {
  std::move(task).SpawnOn(owner);
}

// A task that completes after `seconds` on the given clock.
Task<void> Delay(double seconds, TimeMode mode = TimeMode::Scaled);

}  // namespace rt
