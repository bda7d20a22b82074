/*
 * Runs queued actions one at a time on its own thread, in order of due time. Schedule, WaitIdle
 * and the loop share the queue and flags under one mutex, which is released while an action runs
 * so that it can schedule more.
 */
#include "host/host_worker.h"

#include <algorithm>
#include <chrono>

#include "runtime/core/guard.h"

namespace xq {
namespace {

constexpr double kPollSeconds = 0.005;

}  // namespace

HostWorker::HostWorker(Clock clock, bool steady)
    : clock_(std::move(clock)), steady_(steady), thread_([this] { Run(); }) {}

HostWorker::~HostWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HostWorker::Schedule(double due, std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    // The sequence number keeps actions with equal due times in the order they were scheduled.
    queue_.emplace(std::pair{due, nextSeq_++}, std::move(action));
  }
  wake_.notify_all();
}

// The caller must hold mutex_. Actions due later do not count as work.
bool HostWorker::IdleLocked() const {
  return !running_ && (queue_.empty() || queue_.begin()->first.first > clock_());
}

void HostWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  wake_.notify_all();
  idle_.wait(lock, [this] { return stop_ || IdleLocked(); });
}

void HostWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (queue_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    const double wait = queue_.begin()->first.first - clock_();
    if (wait > 0) {
      idle_.notify_all();
      // A supplied clock may move at its own pace, so it is read again after at most kPollSeconds.
      const double seconds = steady_ ? wait : std::min(wait, kPollSeconds);
      wake_.wait_for(lock, std::chrono::duration<double>(seconds));
      continue;
    }
    // Taken out before unlocking, as the queue may change while the action runs.
    auto action = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    running_ = true;
    lock.unlock();
    rt::Guarded("desktop host send", action);
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

}  // namespace xq
