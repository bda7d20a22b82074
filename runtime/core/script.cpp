/*
 * Ties timed calls and routines to a script by passing `this` as their owner to the world's
 * scheduler and the routine functions.
 */
#include "runtime/core/script.h"

#include "runtime/core/world.h"

namespace rt {

Script::~Script() {
  // A script may be freed while no world is current, and then there is no scheduler to reach.
  if (World* world = World::Current()) world->scheduler().CancelAllOwnedBy(this);
}

// A destroyed script schedules nothing: its calls would outlive it.
TimerId Script::Invoke(std::function<void()> fn, double delay, TimeMode mode) {
  if (destroyed()) return {};
  return World::Get().scheduler().Schedule(std::move(fn), delay, -1, mode, this);
}

TimerId Script::InvokeRepeating(std::function<void()> fn, double delay, double rate,
                                TimeMode mode) {
  if (destroyed()) return {};
  // The scheduler takes a negative rate as one-shot, so it becomes 0 here, which Schedule raises
  // to its floor: -2 repeats every 0.001 s.
  return World::Get().scheduler().Schedule(std::move(fn), delay, rate < 0 ? 0 : rate, mode, this);
}

void Script::CancelInvoke(TimerId id) {
  World::Get().scheduler().Cancel(id, this);
}

void Script::CancelInvoke() {
  World::Get().scheduler().CancelAllOwnedBy(this);
}

RoutineId Script::StartRoutine(Routine routine) {
  startedRoutines_ = true;
  return rt::StartRoutine(this, std::move(routine));
}

void Script::StopRoutine(RoutineId id) {
  rt::StopRoutine(this, id);
}

void Script::StopAllRoutines() {
  // Spares scripts that never called StartRoutine the lookup, also when InactiveInHierarchy comes
  // through here.
  if (startedRoutines_) rt::StopAllRoutines(this);
}

void Script::Register() {
  World::Get().RegisterScript(this);
}

void Script::InactiveInHierarchy() {
  StopAllRoutines();
}

}  // namespace rt
