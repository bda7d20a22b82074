#include "runtime/core/routine_runner.h"

#include <algorithm>
#include <exception>

#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace rt {
namespace {

// Clocks are sums of many frame steps: a wait due at exactly 0.5 s must not slip a frame.
constexpr double kDueSlack = 1e-7;

void LogRoutineError(std::exception_ptr error, const Behaviour* owner) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    if (owner) {
      LogCurrentException(HookContext("routine", *owner));
    } else {
      LogCurrentException("routine");
    }
  }
}

}  // namespace

RoutineRunner::RoutineRunner(World& world) : world_(world) {
  world.AddSystem(Phase::Timers, "routines", [this] { RunPhase(false); });
  world.AddSystem(Phase::EndOfFrame, "end-of-frame routines", [this] { RunPhase(true); });
}

RoutineRunner::~RoutineRunner() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineId RoutineRunner::Start(Behaviour* owner, Routine routine) {
  if (!owner || owner->destroyed() || !owner->gameObject() ||
      !owner->gameObject()->activeInHierarchy()) {
    Log::Error(
        "routine not started: " +
        (owner && owner->gameObject() ? owner->gameObject()->path() : std::string("no owner")) +
        " is not active");
    return {};
  }
  const uint64_t id = nextId_++;
  entries_.push_back({id, owner, Ref<Behaviour>(owner), routine.Release()});
  Step(entries_.size() - 1);
  if (phaseDepth_ == 0) Sweep();
  return {id};
}

void RoutineRunner::Stop(const Behaviour* owner, RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id == id.value && e.owner == owner) Halt(e);
  }
}

void RoutineRunner::StopAll(const Behaviour* owner) {
  for (Entry& e : entries_) {
    if (e.owner == owner) Halt(e);
  }
}

std::size_t RoutineRunner::activeCount() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.handle && !e.stopped; });
}

// A running frame cannot be destroyed from inside itself: it is marked and destroyed when its
// step returns.
void RoutineRunner::Halt(Entry& entry) {
  if (!entry.handle) return;
  if (entry.running) {
    entry.stopped = true;
    return;
  }
  entry.handle.destroy();
  entry.handle = {};
}

bool RoutineRunner::Due(Entry& entry, bool endOfFrame) {
  using Kind = detail::RoutineWait::Kind;
  const detail::RoutineWait& w = entry.handle.promise().wait;
  const FrameClock& clock = world_.clock();
  const int64_t frame = clock.frameCount();
  if (w.kind == Kind::EndOfFrame) return endOfFrame && frame >= w.dueFrame;
  if (endOfFrame || frame <= w.frame) return false;
  switch (w.kind) {
    case Kind::NextFrame:
      return true;
    case Kind::Scaled:
      return clock.time() + kDueSlack >= w.due;
    case Kind::Unscaled:
      return clock.unscaledTime() + kDueSlack >= w.due;
    case Kind::Frames:
      return frame >= w.dueFrame;
    case Kind::Condition:
      return w.condition();
    case Kind::EndOfFrame:
      break;
  }
  return false;
}

void RoutineRunner::RunPhase(bool endOfFrame) {
  ++phaseDepth_;
  const bool outer = inEndOfFrame_;
  inEndOfFrame_ = endOfFrame;
  const std::size_t count = entries_.size();  // routines started meanwhile wait for next time
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running) continue;
    if (!e.ownerRef) {  // the owner died without telling us
      Halt(e);
      continue;
    }
    // A wait condition is game code: it may start routines (moving the entries, so `e` is not
    // used after it) or stop this one (held off until it returns, as for a running step).
    const Behaviour* owner = e.owner;
    e.running = true;
    bool due = false;
    try {
      due = Due(e, endOfFrame);
    } catch (...) {
      LogCurrentException(HookContext("routine wait condition", *owner));
      entries_[i].stopped = true;
    }
    Entry& after = entries_[i];
    after.running = false;
    if (after.stopped) {
      Halt(after);
    } else if (due) {
      Step(i);
    }
  }
  inEndOfFrame_ = outer;
  if (--phaseDepth_ == 0) Sweep();
}

void RoutineRunner::Step(std::size_t index) {
  entries_[index].running = true;
  Routine::Handle handle = entries_[index].handle;
  ++phaseDepth_;  // routines started by this step must not sweep entries under our feet
  handle.resume();
  --phaseDepth_;
  entries_[index].running = false;  // re-read: the step may have started routines
  Finish(index);
}

void RoutineRunner::Finish(std::size_t index) {
  Entry& e = entries_[index];
  auto& promise = e.handle.promise();
  if (!e.stopped && !promise.error && !e.handle.done()) return;
  if (promise.error && !e.stopped) LogRoutineError(promise.error, e.ownerRef.get());
  e.handle.destroy();
  e.handle = {};
}

void RoutineRunner::Sweep() {
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace rt
