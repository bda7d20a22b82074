#pragma once
// The world's routines: resumes each in the timer or end-of-frame phase when its wait is due,
// in the order they were started. See routine.h for the rules.

#include <cstdint>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/core/routine.h"

namespace rt {

class World;

class RoutineRunner {
 public:
  explicit RoutineRunner(World& world);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineId Start(Behaviour* owner, Routine routine);
  void Stop(const Behaviour* owner, RoutineId id);
  void StopAll(const Behaviour* owner);
  // Routines started and not yet finished or stopped.
  std::size_t activeCount() const;

  // Used by the waits to date themselves.
  bool inEndOfFrame() const { return inEndOfFrame_; }

 private:
  struct Entry {
    uint64_t id;
    const Behaviour* owner;
    Ref<Behaviour> ownerRef;
    Routine::Handle handle;  // null once finished
    bool running = false;
    bool stopped = false;  // asked to stop while running
  };

  void RunPhase(bool endOfFrame);
  bool Due(Entry& entry, bool endOfFrame);
  void Step(std::size_t index);
  void Finish(std::size_t index);
  void Halt(Entry& entry);
  void Sweep();

  World& world_;
  std::vector<Entry> entries_;  // start order; finished entries are swept after each phase
  uint64_t nextId_ = 1;
  bool inEndOfFrame_ = false;
  int phaseDepth_ = 0;
};

}  // namespace rt
