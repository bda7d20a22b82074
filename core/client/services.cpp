/*
 * Makes the advert service lazily and passes save requests on to it. Ad, ServiceList, LoadServices
 * and SaveServices go through Made, so whichever runs first calls the factory and Load; an
 * application pause and the component's destruction both end in SaveServices. The state sits in
 * one function-local registry, which owns the service, while the saving list holds plain pointers
 * to it.
 */
#include "core/client/services.h"

#include <utility>

#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"

namespace xq {
namespace {

struct Registry {
  Services::AdFactory factory;
  bool made = false;
  std::unique_ptr<IOnlyLoadService> ad;
  std::vector<IService*> saving;
  rt::Ref<Services> object;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The registry with its services made on first use.
Registry& Made() {
  Registry& registry = TheRegistry();
  if (registry.made) return registry;
  // Set before the factory runs, so a call back into Services from the factory or from Load
  // returns at once instead of making a second service. A null result is not retried until
  // InstallAdFactory clears the mark.
  registry.made = true;
  if (registry.factory) registry.ad = registry.factory();
  if (registry.ad) {
    registry.ad->Load();
    if (auto* saving = dynamic_cast<IService*>(registry.ad.get())) {
      registry.saving.push_back(saving);
    }
  }
  return registry;
}

}  // namespace

void Services::InstallAdFactory(AdFactory factory) {
  Registry& registry = TheRegistry();
  // The list goes first because its pointers refer to the service that the next line destroys. The
  // scene object is kept.
  registry.saving.clear();
  registry.ad.reset();
  registry.made = false;
  registry.factory = std::move(factory);
}

IOnlyLoadService* Services::Ad() {
  return Made().ad.get();
}

const std::vector<IService*>& Services::ServiceList() {
  return Made().saving;
}

rt::Ref<Services> Services::LoadServices() {
  Registry& registry = Made();
  if (!registry.object) {
    rt::GameObject* object = rt::GameObject::Create("Services[auto]");
    rt::World::Get().DontDestroyOnLoad(object);
    registry.object = object->AddComponent<Services>();
  }
  return registry.object;
}

void Services::SaveServices() {
  // A copy: a service's save may not change the list under the walk.
  const std::vector<IService*> saving = Made().saving;
  for (IService* service : saving) service->Save();
}

void Services::OnApplicationPause(bool paused) {
  if (paused) SaveServices();
}

void Services::OnDestroy() {
  SaveServices();
}

}  // namespace xq
