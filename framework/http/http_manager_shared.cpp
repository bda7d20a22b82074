/*
 * Sets up the shared HttpManager by giving SharedService an object name, a way to make the runner
 * and a per-frame call to Update. The backend factory is kept apart from the runner, so it can be
 * set before one exists.
 */
#include <memory>
#include <utility>

#include "framework/http/curl_http_backend.h"
#include "framework/http/http_manager.h"
#include "runtime/core/shared_service.h"
#include "runtime/core/time.h"

namespace xq {
namespace {

// A function-local static is built on first call, so it is ready even during static
// initialization.
HttpManager::BackendFactory& Factory() {
  static HttpManager::BackendFactory factory;
  return factory;
}

}  // namespace

HttpManager& HttpManager::Ins() {
  return rt::SharedService<HttpManager>::Get({
      .objectName = "HttpManager(Auto)",
      .make =
          [] {
            auto backend = Factory() ? Factory()() : std::make_unique<CurlHttpBackend>();
            return std::make_unique<HttpManager>(std::move(backend),
                                                 [] { return rt::Time::realtimeSinceStartup(); });
          },
      .everyFrame = [](HttpManager& http) { http.Update(); },
  });
}

void HttpManager::SetSharedBackendFactory(BackendFactory factory) {
  Factory() = std::move(factory);
}

}  // namespace xq
