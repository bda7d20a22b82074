#pragma once
// Frame-stepped routines: C++20 coroutines that a script starts and the world resumes.
//
//   rt::Routine Blink(rt::Graphic* g) {
//     for (;;) { g->set_enabled(!g->enabled()); co_await rt::Seconds(0.5); }
//   }
//   id_ = StartRoutine(Blink(icon));   ...   StopRoutine(id_);
//
// Rules:
// - StartRoutine runs the routine's first step at once, up to its first co_await.
// - A routine can await only the waits below. Time, frame and condition waits resume in the
//   timer phase of a later frame (never the frame they were awaited in); EndOfFrame resumes in
//   the end-of-frame phase of the same frame (the next one when awaited during that phase).
// - Seconds follows the scaled clock, RealSeconds the unscaled one; a wait is due in the first
//   frame whose clock has reached the time of the await plus the wait.
// - A routine stops when its script's object becomes inactive in the hierarchy or the script
//   is destroyed (disabling the script alone does not stop it), when StopRoutine or
//   StopAllRoutines is called, or when it throws (the exception is logged). A stopped
//   routine's frame is destroyed without running further; one that stops itself is destroyed
//   when its current step returns.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace rt {

class Behaviour;

struct Seconds {
  double seconds;
};
struct RealSeconds {
  double seconds;
};
struct Frames {
  int count;  // below 1 counts as 1
};
struct Until {
  std::function<bool()> condition;  // checked once per frame; an exception stops the routine
};
struct NextFrameWait {};
struct EndOfFrameWait {};
// co_await rt::NextFrame() / rt::EndOfFrame(): beside the callback forms of the same names.
inline NextFrameWait NextFrame() {
  return {};
}
inline EndOfFrameWait EndOfFrame() {
  return {};
}

struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

namespace detail {

struct RoutineWait {
  enum class Kind { NextFrame, Scaled, Unscaled, Frames, Condition, EndOfFrame };
  Kind kind = Kind::NextFrame;
  int64_t frame = 0;     // frame count when awaited
  double due = 0;        // Scaled, Unscaled
  int64_t dueFrame = 0;  // Frames, EndOfFrame
  std::function<bool()> condition;
};

// Fills in the wait from the running world's clocks.
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds = 0, int frames = 0,
                     std::function<bool()> condition = {});

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      promise_type& promise;
      detail::RoutineWait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) { promise.wait = std::move(wait); }
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(Seconds w) {
      return Make(detail::RoutineWait::Kind::Scaled, w.seconds);
    }
    Awaiter await_transform(RealSeconds w) {
      return Make(detail::RoutineWait::Kind::Unscaled, w.seconds);
    }
    Awaiter await_transform(Frames w) {
      return Make(detail::RoutineWait::Kind::Frames, 0, w.count);
    }
    Awaiter await_transform(Until w) {
      return Make(detail::RoutineWait::Kind::Condition, 0, 0, std::move(w.condition));
    }
    Awaiter await_transform(NextFrameWait) { return Make(detail::RoutineWait::Kind::NextFrame); }
    Awaiter await_transform(EndOfFrameWait) { return Make(detail::RoutineWait::Kind::EndOfFrame); }

   private:
    Awaiter Make(detail::RoutineWait::Kind kind, double seconds = 0, int frames = 0,
                 std::function<bool()> condition = {}) {
      return {*this, detail::MakeWait(kind, seconds, frames, std::move(condition))};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over (to the routine runner).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Starts `routine` owned by `owner` on the running world (Script::StartRoutine uses this).
// An owner that is not active in the hierarchy starts nothing: the error is logged and the
// empty id returned.
RoutineId StartRoutine(Behaviour* owner, Routine routine);
// Stops one routine of `owner` (ids of other owners are ignored).
void StopRoutine(const Behaviour* owner, RoutineId id);
void StopAllRoutines(const Behaviour* owner);

}  // namespace rt
