#include <memory>

#include "framework/http/http_manager.h"
#include "framework/update/res_manager.h"
#include "framework/update/update_manager.h"
#include "runtime/core/application.h"
#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"

namespace xq {
namespace {

std::unique_ptr<UpdateManager>& Shared() {
  static std::unique_ptr<UpdateManager> shared;
  return shared;
}

class UpdateManagerHost final : public rt::Behaviour {
 public:
  std::string_view TypeName() const override { return "UpdateManagerHost"; }

 protected:
  void OnDestroy() override { Shared().reset(); }
};

}  // namespace

UpdateManager& UpdateManager::Ins() {
  if (!Shared()) {
    Shared() = std::make_unique<UpdateManager>(Services{
        []() -> HttpManager& { return HttpManager::Ins(); },
        ResManager::Ins().DownloadDir(),
        [] { ResManager::Ins().ReadDownloadDir(); },
        [](const std::string& url) { rt::Application::OpenURL(url); },
    });
    rt::GameObject* host = rt::GameObject::Create("UpdateManager(AUTO)");
    rt::DontDestroyOnLoad(host);
    host->AddComponent<UpdateManagerHost>();
  }
  return *Shared();
}

}  // namespace xq
