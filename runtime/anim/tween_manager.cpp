/*
 * Keeps the list of running tweens and steps it once per tween phase. The constructor registers
 * Run with the world, Add appends to the list, and Run advances the entries in order, then drops
 * those that have finished or now belong to a sequence. Killing a tween only marks it, so its
 * entry stays until the next sweep in Run. Run and the kill methods walk a copy of the list,
 * because callbacks may add or kill tweens meanwhile.
 */
#include "runtime/anim/tween_manager.h"

#include <algorithm>

#include "runtime/core/guard.h"
#include "runtime/core/world.h"

namespace rt::tw {

TweenManager::TweenManager(World& world) : world_(world) {
  world.AddSystem(Phase::Tweens, "tweens", [this] { Run(); });
}

void TweenManager::Add(Handle tween) {
  running_.push_back(std::move(tween));
}

int64_t TweenManager::frame() const {
  return world_.clock().frameCount();
}

void TweenManager::Run() {
  const FrameClock& clock = world_.clock();
  const int64_t now = clock.frameCount();
  const std::vector<Handle> batch = running_;  // tweens made meanwhile start next frame
  for (const Handle& t : batch) {
    // Checked at each turn, since a callback earlier in the batch may have killed this tween or
    // put it into a sequence.
    if (t->parent_ || !t->IsActive()) continue;
    const double dt = t->bornFrame_ == now               ? 0
                      : t->timeMode_ == TimeMode::Scaled ? clock.deltaTime()
                                                         : clock.unscaledDeltaTime();
    bool threw = true;  // a getter or setter that throws ends its tween
    Guarded("tween step", [&] {
      t->Advance(dt);
      threw = false;
    });
    if (threw) t->killed_ = true;
  }
  std::erase_if(running_, [](const Handle& t) { return t->parent_ || !t->IsActive(); });
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  const std::vector<Handle> batch = running_;
  for (const Handle& t : batch) {
    // Finished tweens still awaiting the sweep are passed over, so the count covers just those
    // this call stopped.
    if (t->parent_ || !t->IsActive() || t->target() != target) continue;
    t->Kill(complete);
    ++count;
  }
  return count;
}

void TweenManager::KillAll() {
  const std::vector<Handle> batch = running_;
  for (const Handle& t : batch) {
    if (!t->parent_) t->Kill(false);
  }
}

std::size_t TweenManager::activeCount() const {
  return std::count_if(running_.begin(), running_.end(),
                       [](const Handle& t) { return !t->parent_ && t->IsActive(); });
}

TweenManager& Tweens() {
  return World::Get().Extension<TweenManager>();
}

int Kill(const Object* target, bool complete) {
  return Tweens().Kill(target, complete);
}

void KillAll() {
  // Asks for the current world rather than calling Tweens(), so with no world this does nothing
  // instead of throwing.
  if (World* world = World::Current()) world->Extension<TweenManager>().KillAll();
}

}  // namespace rt::tw
