/*
 * Sends a behaviour its lifecycle hooks by comparing its present state with what has been
 * announced. Enabling and disabling go through SyncLifecycle, while destruction has its own two
 * senders. The awoken_ and live_ flags are shared by these paths, so Awake runs once and OnDisable
 * follows only an announced enable.
 */
#include "runtime/core/component.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/world.h"

namespace rt {

RectTransform* Component::transform() const {
  return gameObject_ ? &gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  return gameObject_ ? gameObject_->name() : kNone;
}

void Component::set_name(std::string name) {
  if (gameObject_) gameObject_->set_name(std::move(name));
}

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncLifecycle();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && gameObject() && gameObject()->activeInHierarchy();
}

// Idempotent: it compares what the hooks have announced with the present state, so nested
// changes made by the hooks themselves settle correctly.
void Behaviour::SyncLifecycle() {
  if (destroyed() || !gameObject()) return;
  if (!awoken_ && gameObject()->activeInHierarchy()) {
    // Set before the hook runs, so a sync caused by Awake itself does not call it again.
    awoken_ = true;
    Register();
    GuardedHook("Awake", *this, [this] { Awake(); });
  }
  if (!gameObject()->activeInHierarchy()) InactiveInHierarchy();
  // Evaluated after Awake, which may have disabled or deactivated the component.
  const bool live = isActiveAndEnabled() && awoken_;
  if (live == live_) return;
  // Updated before the hooks: if OnEnable disables the component, the nested sync sees it as live
  // and sends OnDisable.
  live_ = live;
  if (live) {
    if (!started_ && !startQueued_) {
      startQueued_ = true;
      World::Get().QueueStart(this);
    }
    GuardedHook("OnEnable", *this, [this] { OnEnable(); });
  } else {
    GuardedHook("OnDisable", *this, [this] { OnDisable(); });
  }
}

void Behaviour::SendDisableForDestroy() {
  if (!live_) return;
  // Cleared first, so a disable already sent is not repeated by a later sync or call.
  live_ = false;
  GuardedHook("OnDisable", *this, [this] { OnDisable(); });
}

void Behaviour::SendDestroy() {
  if (awoken_) GuardedHook("OnDestroy", *this, [this] { OnDestroy(); });
}

}  // namespace rt
