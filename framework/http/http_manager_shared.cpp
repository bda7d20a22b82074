#include <memory>
#include <utility>

#include "framework/http/curl_http_backend.h"
#include "framework/http/http_manager.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"
#include "runtime/core/time.h"
#include "runtime/core/world.h"

namespace xq {
namespace {

std::unique_ptr<HttpManager>& Shared() {
  static std::unique_ptr<HttpManager> shared;
  return shared;
}

HttpManager::BackendFactory& Factory() {
  static HttpManager::BackendFactory factory;
  return factory;
}

// Polls the shared runner once a frame and takes it down with its object.
class HttpManagerDriver final : public rt::Script {
 public:
  std::string_view TypeName() const override { return "HttpManagerDriver"; }

 protected:
  void Update() override {
    if (Shared()) Shared()->Update();
  }
  void OnDestroy() override { Shared().reset(); }
};

}  // namespace

HttpManager& HttpManager::Ins() {
  if (!Shared()) {
    auto backend = Factory() ? Factory()() : std::make_unique<CurlHttpBackend>();
    Shared() = std::make_unique<HttpManager>(std::move(backend),
                                             [] { return rt::Time::realtimeSinceStartup(); });
    rt::GameObject* host = rt::GameObject::Create("HttpManager(Auto)");
    rt::DontDestroyOnLoad(host);
    host->AddComponent<HttpManagerDriver>();
  }
  return *Shared();
}

void HttpManager::SetSharedBackendFactory(BackendFactory factory) {
  Factory() = std::move(factory);
}

}  // namespace xq
