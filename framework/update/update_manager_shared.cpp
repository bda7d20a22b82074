/*
 * Supplies the shared UpdateManager and hands it the services it works with.
 */
#include <memory>

#include "framework/http/http_manager.h"
#include "framework/update/res_manager.h"
#include "framework/update/update_manager.h"
#include "runtime/core/application.h"
#include "runtime/core/shared_service.h"

namespace xq {

UpdateManager& UpdateManager::Ins() {
  return rt::SharedService<UpdateManager>::Get({
      .objectName = "UpdateManager(AUTO)",
      .make =
          [] {
            // The HTTP manager is looked up at each call of its lambda, while the download folder
            // is read once, when the manager is made.
            return std::make_unique<UpdateManager>(Services{
                []() -> HttpManager& { return HttpManager::Ins(); },
                ResManager::Ins().DownloadDir(),
                [] { ResManager::Ins().ReadDownloadDir(); },
                [](const std::string& url) { rt::Application::OpenURL(url); },
            });
          },
  });
}

}  // namespace xq
