#pragma once
// Timed calls: one-shot and repeating callbacks due on the scaled or the unscaled clock.
// A call fires in the timer phase of the first frame whose clock has reached its due time.
// A repeating call that fell behind (a long frame) fires once for every period that came due,
// in time order. Calls scheduled while the timer phase runs wait for the next frame. A call
// owned by a component is cancelled when the component is destroyed; disabling the component
// or deactivating its object does not stop it.

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "runtime/core/time.h"

namespace rt {

class Object;

struct TimerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(TimerId, TimerId) = default;
};

class Scheduler {
 public:
  explicit Scheduler(const FrameClock& clock) : clock_(clock) {}

  // rate < 0: once; otherwise repeating every max(rate, 1 ms) after the first call.
  TimerId Schedule(std::function<void()> fn, double delay, double rate, TimeMode mode,
                   const Object* owner = nullptr);
  // True when the call was still pending. With an owner, only that owner's calls are found.
  bool Cancel(TimerId id, const Object* owner = nullptr);
  void CancelAllOwnedBy(const Object* owner);
  bool IsPending(TimerId id) const { return index_.contains(id.value); }
  std::size_t pendingCount() const { return index_.size(); }

  // The timer phase: scaled calls first, then unscaled ones.
  void RunDue();

 private:
  struct Key {
    double due;
    uint64_t id;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  struct Entry {
    std::function<void()> fn;
    double rate;
    TimeMode mode;
    const Object* owner;
  };
  using Queue = std::map<Key, Entry>;

  Queue& QueueOf(TimeMode mode) { return queues_[mode == TimeMode::Scaled ? 0 : 1]; }
  void RunQueue(TimeMode mode, uint64_t firstNewId);

  const FrameClock& clock_;
  Queue queues_[2];
  std::unordered_map<uint64_t, Key> index_;  // id -> its place in its mode's queue
  uint64_t nextId_ = 1;
};

// A free timed call on the running world, not owned by any component.
TimerId After(double seconds, std::function<void()> fn, TimeMode mode = TimeMode::Scaled);
// Cancels a call made by After (or any other); true when it was still pending.
bool Cancel(TimerId id);

}  // namespace rt
