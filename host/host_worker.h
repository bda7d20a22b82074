#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace xq {

// The host's own thread: runs each scheduled action once its due time on the host clock has
// come, in order of due time, then of scheduling. Stops and joins when destroyed; what is
// still waiting then is dropped.
class HostWorker {
 public:
  using Clock = std::function<double()>;  // seconds; read from both threads

  // `steady`: the clock follows real time, so the thread may sleep until the next due time;
  // any other clock is looked at again at least every few milliseconds.
  HostWorker(Clock clock, bool steady);
  ~HostWorker();
  HostWorker(const HostWorker&) = delete;
  HostWorker& operator=(const HostWorker&) = delete;

  double Now() const { return clock_(); }
  void Schedule(double due, std::function<void()> action);
  // Blocks until nothing is running and nothing is due at the clock's present time.
  void WaitIdle();

 private:
  void Run();
  bool IdleLocked() const;

  Clock clock_;
  bool steady_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace xq
