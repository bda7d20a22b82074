#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"
#include "runtime/core/world.h"

namespace rt {

// What a shared service's object does for it: one step a frame, a call after each scene load,
// and, when the object is destroyed, letting the service go.
class SharedServiceHost final : public Script {
 public:
  struct Hooks {
    std::function<void()> everyFrame;
    std::function<void()> onSceneLoaded;
  };

  SharedServiceHost(Hooks hooks, std::function<void()> release);
  std::string_view TypeName() const override { return "SharedServiceHost"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Hooks hooks_;
  std::function<void()> release_;
  int sceneListener_ = 0;
};

// One shared T per world, made on first use, together with an object of the given name that
// survives scene loads and drives it (see SharedServiceHost). Destroying that object destroys
// the T; the next use makes another. The T is kept in the world, so it never outlives it.
template <class T>
class SharedService {
 public:
  struct Setup {
    std::string objectName;
    std::function<std::unique_ptr<T>()> make;
    std::function<void(T&)> everyFrame = {};
    std::function<void(T&)> onSceneLoaded = {};
  };

  explicit SharedService(World& /*world*/) {}

  static T& Get(const Setup& setup) {
    SharedService& slot = World::Get().Extension<SharedService<T>>();
    if (!slot.instance_) slot.Make(setup);
    return *slot.instance_;
  }

  // The running world's instance, or nullptr when there is none (or no world).
  static T* Find() {
    World* world = World::Current();
    return world ? world->Extension<SharedService<T>>().instance_.get() : nullptr;
  }

 private:
  void Make(const Setup& setup) {
    instance_ = setup.make();
    T* made = instance_.get();
    auto bind = [made](const std::function<void(T&)>& hook) -> std::function<void()> {
      if (!hook) return {};
      return [made, hook] { hook(*made); };
    };
    GameObject* host = GameObject::Create(setup.objectName);
    DontDestroyOnLoad(host);
    host->AddComponent<SharedServiceHost>(
        SharedServiceHost::Hooks{bind(setup.everyFrame), bind(setup.onSceneLoaded)}, [this, made] {
          if (instance_.get() == made) instance_.reset();
        });
  }

  std::unique_ptr<T> instance_;
};

}  // namespace rt
