#include "framework/update/res_manager.h"

#include <system_error>

#include "framework/update/patch_index.h"
#include "runtime/core/application.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/shared_service.h"

namespace xq {

ResManager::ResManager(std::filesystem::path downloadDir) : downloadDir_(std::move(downloadDir)) {
  ReadDownloadDir();
}

ResManager& ResManager::Ins() {
  return rt::SharedService<ResManager>::Get({
      .objectName = "ResManager(AUTO)",
      .make =
          [] {
            return std::make_unique<ResManager>(
                std::filesystem::path(rt::Application::persistentDataPath()) /
                std::string(DOWNLOAD_DIR_NAME));
          },
      .onSceneLoaded =
          [](ResManager&) {
            rt::NextFrame([] {
              if (ResManager* shared = rt::SharedService<ResManager>::Find()) shared->ClearCache();
            });
          },
  });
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
