#pragma once
// The registry of client services that load once and, where they keep state, save it when
// the app is paused or quits. The advert service lives above this layer: the composition
// root installs the factory that makes it.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/core/script.h"

namespace xq {

class IOnlyLoadService {
 public:
  virtual ~IOnlyLoadService() = default;
  virtual void Load() = 0;
};

// A service that also saves.
class IService : public IOnlyLoadService {
 public:
  virtual void Save() = 0;
};

class Services : public rt::Script {
 public:
  using AdFactory = std::function<std::unique_ptr<IOnlyLoadService>()>;
  // Replaces the factory and empties the registry; the next use makes the service anew.
  static void InstallAdFactory(AdFactory factory);

  // The advert service (loaded on first use); null without a factory.
  static IOnlyLoadService* Ad();
  // The advert service as the type the factory makes (null when it is not one).
  template <class T>
  static T* Ad() {
    return dynamic_cast<T*>(Ad());
  }
  // The saving services, in registration order.
  static const std::vector<IService*>& ServiceList();

  // The scene object "Services[auto]" with this component, made once; it survives scene
  // loads.
  static rt::Ref<Services> LoadServices();
  // Save() on every saving service, in order.
  static void SaveServices();

  std::string_view TypeName() const override { return "Services"; }

 protected:
  void OnApplicationPause(bool paused) override;
  // The app quits (or the client restarts): the last chance to save.
  void OnDestroy() override;
};

}  // namespace xq
