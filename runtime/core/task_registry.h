#pragma once
// The world's spawned tasks: their frames are kept until they end, or until their owner dies,
// and destroyed in the end-of-frame phase (never while one of them runs).

#include <coroutine>
#include <memory>
#include <vector>

#include "runtime/core/task.h"

namespace rt {

class World;

class TaskRegistry {
 public:
  explicit TaskRegistry(World& world);
  ~TaskRegistry();
  TaskRegistry(const TaskRegistry&) = delete;
  TaskRegistry& operator=(const TaskRegistry&) = delete;

  void Keep(std::shared_ptr<detail::TaskStateBase> state, std::coroutine_handle<> frame,
            const detail::TaskPromiseBase* promise);
  std::size_t keptCount() const { return kept_.size(); }

 private:
  struct Kept {
    std::shared_ptr<detail::TaskStateBase> state;
    std::coroutine_handle<> frame;
    const detail::TaskPromiseBase* promise;
  };
  void Sweep();

  std::vector<Kept> kept_;
};

}  // namespace rt
