#include "runtime/core/scheduler.h"

#include <algorithm>
#include <vector>

#include "runtime/core/guard.h"
#include "runtime/core/world.h"

namespace rt {
namespace {
// Frame clocks are sums of many steps; a call due at exactly 1 s must not slip a frame
// because the sum reads 0.9999999999.
constexpr double kDueSlack = 1e-7;
constexpr double kMinRate = 1e-3;
}  // namespace

TimerId Scheduler::Schedule(std::function<void()> fn, double delay, double rate, TimeMode mode,
                            const Object* owner) {
  const uint64_t id = nextId_++;
  const Key key{clock_.Now(mode) + std::max(delay, 0.0), id};
  if (rate >= 0) rate = std::max(rate, kMinRate);
  QueueOf(mode).emplace(key, Entry{std::move(fn), rate, mode, owner});
  index_.emplace(id, key);
  return TimerId{id};
}

bool Scheduler::Cancel(TimerId id, const Object* owner) {
  auto found = index_.find(id.value);
  if (found == index_.end()) return false;
  for (Queue& queue : queues_) {
    auto it = queue.find(found->second);
    if (it == queue.end()) continue;
    if (owner && it->second.owner != owner) return false;
    queue.erase(it);
    index_.erase(found);
    return true;
  }
  return false;
}

void Scheduler::CancelAllOwnedBy(const Object* owner) {
  for (Queue& queue : queues_) {
    for (auto it = queue.begin(); it != queue.end();) {
      if (it->second.owner == owner) {
        index_.erase(it->first.id);
        it = queue.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Scheduler::RunDue() {
  const uint64_t firstNewId = nextId_;
  RunQueue(TimeMode::Scaled, firstNewId);
  RunQueue(TimeMode::Unscaled, firstNewId);
}

void Scheduler::RunQueue(TimeMode mode, uint64_t firstNewId) {
  Queue& queue = QueueOf(mode);
  const double now = clock_.Now(mode) + kDueSlack;
  for (;;) {
    // Callbacks may add and cancel calls, so the earliest eligible one is looked up afresh.
    auto it = queue.begin();
    while (it != queue.end() && it->first.due <= now && it->first.id >= firstNewId) ++it;
    if (it == queue.end() || it->first.due > now) return;

    const Key key = it->first;
    std::function<void()> fn;
    if (it->second.rate >= 0) {
      // Rescheduled before the call, so that the callback can cancel itself.
      Entry entry = it->second;
      fn = entry.fn;
      queue.erase(it);
      const Key next{key.due + entry.rate, key.id};
      queue.emplace(next, std::move(entry));
      index_[key.id] = next;
    } else {
      fn = std::move(it->second.fn);
      queue.erase(it);
      index_.erase(key.id);
    }
    Guarded("timed call", fn);
  }
}

TimerId After(double seconds, std::function<void()> fn, TimeMode mode) {
  return World::Get().scheduler().Schedule(std::move(fn), seconds, -1, mode);
}

bool Cancel(TimerId id) {
  return World::Get().scheduler().Cancel(id);
}

}  // namespace rt
