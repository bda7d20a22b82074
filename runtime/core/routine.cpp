/*
 * Stamps each wait with the frame and clock values at the moment it is awaited, and passes start
 * and stop calls to the world's RoutineRunner. The runner later compares those stamps with the
 * clock to decide when to resume.
 */
#include "runtime/core/routine.h"

#include "runtime/core/routine_runner.h"
#include "runtime/core/world.h"

namespace rt {
namespace detail {

RoutineWait MakeWait(RoutineWait::Kind kind, double seconds, int frames,
                     std::function<bool()> condition) {
  World& world = World::Get();
  const FrameClock& clock = world.clock();
  RoutineWait w;
  w.kind = kind;
  w.frame = clock.frameCount();
  switch (kind) {
    case RoutineWait::Kind::Scaled:
      w.due = clock.time() + seconds;
      break;
    case RoutineWait::Kind::Unscaled:
      w.due = clock.unscaledTime() + seconds;
      break;
    case RoutineWait::Kind::Frames:
      // Awaited in frame 10, a count of 3 is due in frame 13 and a count of 0 in frame 11.
      w.dueFrame = w.frame + (frames < 1 ? 1 : frames);
      break;
    case RoutineWait::Kind::EndOfFrame:
      w.dueFrame = w.frame + (world.Extension<RoutineRunner>().inEndOfFrame() ? 1 : 0);
      break;
    case RoutineWait::Kind::Condition:
      w.condition = std::move(condition);
      break;
    case RoutineWait::Kind::NextFrame:
      break;
  }
  return w;
}

}  // namespace detail

RoutineId StartRoutine(Behaviour* owner, Routine routine) {
  return World::Get().Extension<RoutineRunner>().Start(owner, std::move(routine));
}

void StopRoutine(const Behaviour* owner, RoutineId id) {
  // Unlike starting, stopping tolerates having no current world and then does nothing.
  if (World* world = World::Current()) world->Extension<RoutineRunner>().Stop(owner, id);
}

void StopAllRoutines(const Behaviour* owner) {
  if (World* world = World::Current()) world->Extension<RoutineRunner>().StopAll(owner);
}

}  // namespace rt
