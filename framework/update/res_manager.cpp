#include "framework/update/res_manager.h"

#include <system_error>

#include "framework/update/patch_index.h"
#include "runtime/core/application.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/script.h"
#include "runtime/core/world.h"

namespace xq {
namespace {

std::unique_ptr<ResManager>& Shared() {
  static std::unique_ptr<ResManager> shared;
  return shared;
}

// Owns the shared manager's life and empties its cache one frame after each scene load.
class ResManagerHost final : public rt::Behaviour {
 public:
  std::string_view TypeName() const override { return "ResManagerHost"; }

 protected:
  void Awake() override {
    listener_ = rt::World::Get().AddSceneLoadedListener([](rt::Scene&) {
      rt::NextFrame([] {
        if (Shared()) Shared()->ClearCache();
      });
    });
  }
  void OnDestroy() override {
    if (rt::World* world = rt::World::Current()) world->RemoveSceneLoadedListener(listener_);
    Shared().reset();
  }

 private:
  int listener_ = 0;
};

}  // namespace

ResManager::ResManager(std::filesystem::path downloadDir) : downloadDir_(std::move(downloadDir)) {
  ReadDownloadDir();
}

ResManager& ResManager::Ins() {
  if (!Shared()) {
    Shared() =
        std::make_unique<ResManager>(std::filesystem::path(rt::Application::persistentDataPath()) /
                                     std::string(DOWNLOAD_DIR_NAME));
    rt::GameObject* host = rt::GameObject::Create("ResManager(AUTO)");
    rt::DontDestroyOnLoad(host);
    host->AddComponent<ResManagerHost>();
  }
  return *Shared();
}

void ResManager::ReadDownloadDir() {
  DownloadedFiles.clear();
  CachedObjects.clear();
  // Waiting loads are kept: they run on the next frame, so they already read the new folder,
  // and dropping them would leave their callers waiting for ever.
  std::error_code error;
  std::filesystem::create_directories(downloadDir_, error);
  for (const auto& entry : std::filesystem::directory_iterator(downloadDir_, error)) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored))
      DownloadedFiles.emplace(entry.path().filename().string(), entry.path());
  }
}

}  // namespace xq
