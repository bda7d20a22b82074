#pragma once
// The base of game code: a Behaviour that takes part in the frame loop and owns timed calls.
// Update, LateUpdate and FixedUpdate run for active and enabled scripts that have started, in
// the order the scripts first awoke. Timed calls die with the script (see Scheduler);
// routines stop when its object leaves the hierarchy (see routine.h); spawned tasks die with
// it (see task.h).

#include <functional>
#include <utility>

#include "runtime/core/component.h"
#include "runtime/core/routine.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/task.h"

namespace rt {

class Script : public Behaviour {
 public:
  // Cancels what is still scheduled for it: a script freed without Destroy (its scene torn
  // down) must not leave calls that reach a dead `this`.
  ~Script() override;

  TimerId Invoke(std::function<void()> fn, double delay, TimeMode mode = TimeMode::Scaled);
  TimerId InvokeRepeating(std::function<void()> fn, double delay, double rate,
                          TimeMode mode = TimeMode::Scaled);
  // Cancels one of this script's calls; calls of other owners are left alone.
  void CancelInvoke(TimerId id);
  // Cancels every call of this script.
  void CancelInvoke();

  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Runs `task` to its end unawaited; it is destroyed, not resumed, once this script is.
  template <class T>
  void Spawn(Task<T> task) {
    rt::Spawn(std::move(task), this);
  }

 protected:
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

 private:
  friend class World;
  void Register() override;
  void InactiveInHierarchy() override;

  bool startedRoutines_ = false;
};

}  // namespace rt
