#pragma once
// Work handed to the main thread. Post is safe from any thread: the action runs in the
// main-thread phase of the next frame, in posting order. Actions posted while that phase runs
// wait for the following frame, so a chain of posts advances one frame per link.

#include <functional>
#include <mutex>
#include <vector>

namespace rt {

class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  // Runs what was posted before the call, each action an exception boundary.
  void RunPending();
  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

namespace MainThread {
// False (and the action dropped) when no world is running.
bool Post(std::function<void()> action);
}  // namespace MainThread

// Main thread only: runs `action` at the start of the next frame (the main-thread phase).
void NextFrame(std::function<void()> action);
// Main thread only: runs `action` in this frame's end-of-frame phase, or the next frame's
// when that phase is running or over.
void EndOfFrame(std::function<void()> action);

}  // namespace rt
