/*
 * Runs a shared service's hooks from an object's script callbacks, and releases the service when
 * that object is destroyed.
 */
#include "runtime/core/shared_service.h"

namespace rt {

SharedServiceHost::SharedServiceHost(Hooks hooks, std::function<void()> release)
    : hooks_(std::move(hooks)), release_(std::move(release)) {}

void SharedServiceHost::Awake() {
  if (hooks_.onSceneLoaded) {
    // Without a scene hook the id stays 0, which OnDestroy reads as nothing to remove. The
    // listener captures `this`, so it must be removed before the host goes.
    sceneListener_ =
        World::Get().AddSceneLoadedListener([this](Scene&) { hooks_.onSceneLoaded(); });
  }
}

void SharedServiceHost::Update() {
  if (hooks_.everyFrame) hooks_.everyFrame();
}

void SharedServiceHost::OnDestroy() {
  if (sceneListener_ != 0) {
    if (World* world = World::Current()) world->RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
  }
  // The hooks reach the service: drop them before it goes.
  hooks_ = {};
  if (auto release = std::move(release_)) release();
}

}  // namespace rt
