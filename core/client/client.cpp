#include "core/client/client.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/client/async_ext.h"
#include "core/client/base_model.h"
#include "core/client/client_config.h"
#include "core/client/client_event.h"
#include "core/client/red_point_system.h"
#include "framework/tabledb/json_lite_db.h"
#include "framework/update/uresources.h"
#include "framework/util/time_util.h"
#include "runtime/anim/tween.h"
#include "runtime/assets/text_asset.h"
#include "runtime/core/log.h"
#include "runtime/core/ref.h"
#include "runtime/core/world.h"

namespace xq {
namespace {

// The packaged menu scene, whose root module starts the client anew.
constexpr const char* kMenuScene = "Scenes/Menu";

Client::ModuleAssembly& InstalledAssembly() {
  static Client::ModuleAssembly assembly;
  return assembly;
}

Client::PauseHook& InstalledPauseHook() {
  static Client::PauseHook hook;
  return hook;
}

}  // namespace

void Client::InstallPauseHook(PauseHook hook) {
  InstalledPauseHook() = std::move(hook);
}

void Client::OnApplicationPause(bool paused) {
  if (inited_ && InstalledPauseHook()) InstalledPauseHook()(paused);
}

void Client::InstallModuleAssembly(ModuleAssembly assembly) {
  InstalledAssembly() = std::move(assembly);
}

bool Client::HasModuleAssembly() {
  return static_cast<bool>(InstalledAssembly());
}

Client::Client() : Config(ClientConfig::Load()) {}

Client::~Client() = default;

Client* Client::Create() {
  rt::GameObject* object = rt::GameObject::Create("Client");
  rt::World::Get().DontDestroyOnLoad(object);
  ins_ = object->AddComponent<Client>();
  return ins_;
}

void Client::AddModules() {
  const ModuleAssembly& assembly = InstalledAssembly();
  if (!assembly) throw std::logic_error("Client: no module assembly is installed");
  assembly(*this);
}

void Client::Init(std::function<void()> cb) {
  rt::Log::Info("客户端开始初始化");
  AddModules();
  db_ = std::make_shared<JsonLiteDB>();
  if (const auto data = UResources::Load<rt::TextAsset>("Data")) {
    db_->Load(data->text());
  } else {
    rt::Log::Error("Client: the table database \"Data\" is missing");
  }
  // A module may finish its start-up after the client is gone (a restart meanwhile): the
  // chain then stops instead of reaching destroyed modules.
  const rt::Ref<Client> alive(this);
  AsyncExt::ForEachAsync<BaseModule*>(
      modList,
      [alive, db = db_](BaseModule*& module, AsyncExt::Continuation next) {
        if (!alive) return;
        rt::Log::Info("Init " + std::string(module->ModuleName()));
        module->Init(*db, std::move(next));
      },
      [alive, cb = std::move(cb)] {
        if (alive) alive->ReadyAll(cb);
      });
}

void Client::ReadyAll(const std::function<void()>& cb) {
  for (BaseModule* module : modList) {
    rt::Log::Info("Ready " + std::string(module->ModuleName()));
    module->Ready();
  }
  rt::Log::Info("客户端初始化结束");
  if (cb) cb();
  inited_ = true;
}

rt::Task<bool> Client::QueryModules() {
  const int64_t start = TimeUtil::Timestamp();
  std::vector<rt::Task<>> loginQueries;
  for (BaseModule* module : modList) {
    auto* model = dynamic_cast<BaseModel*>(module);
    if (!model || !model->Proxy) continue;
    loginQueries.push_back(model->Proxy->_LoginQuery());
    rt::Spawn(model->Proxy->_OpenQuery(), this);
  }
  for (rt::Task<>& query : loginQueries) {
    // A feature whose login query fails must not hold the login up.
    try {
      co_await query;
    } catch (const std::exception& e) {
      rt::Log::Warning(std::string("登录查询失败: ") + e.what());
    }
  }
  rt::Log::Info("模块请求耗时：" + std::to_string(TimeUtil::Timestamp() - start));
  co_return true;
}

void Client::RegisteModulesRed() {
  for (BaseModule* module : modList) {
    if (auto* model = dynamic_cast<BaseModel*>(module)) model->RedSysRegister();
  }
}

namespace {

Client::AdFreeSources& InstalledAdFreeSources() {
  static Client::AdFreeSources sources;
  return sources;
}

int64_t Read(const std::function<int64_t()>& source) {
  return source ? source() : 0;
}

}  // namespace

void Client::InstallAdFreeSources(AdFreeSources sources) {
  InstalledAdFreeSources() = std::move(sources);
}

void Client::TurnDownAdsTime() {
  CancelInvoke();
  InvokeRepeating([this] { AdsTime(); }, 1.0, 1.0);
}

void Client::AdsTime() {
  const AdFreeSources& sources = InstalledAdFreeSources();
  const int64_t adFree = Read(sources.adFreeTime);
  if (Read(sources.vipTime) <= 0 && adFree <= 0) {
    CancelInvoke();
    return;
  }
  if (adFree > 0 && sources.lowerAdFreeTime) sources.lowerAdFreeTime();
}

void Client::Destroy() {
  rt::Destroy(gameObject());
}

void Client::RestartGame() {
  rt::World& world = rt::World::Get();
  for (rt::GameObject* root : world.activeScene().GetRootGameObjects()) rt::Destroy(root);
  rt::tw::KillAll();
  for (rt::GameObject* root : world.persistentScene().GetRootGameObjects()) {
    rt::Log::Info("RestartGame: destroying " + root->name());
    rt::Destroy(root);
  }
  world.LoadScene(kMenuScene);
}

void Client::OnDestroy() {
  // A module that fails to let go must not keep the others, or the end below, from running:
  // `Ins` would go on pointing at a client that is about to be freed.
  for (BaseModule* module : modList) {
    try {
      module->Destroy();
    } catch (const std::exception& e) {
      rt::Log::Error("Destroy " + std::string(module->ModuleName()) + " failed: " + e.what());
    } catch (...) {
      rt::Log::Error("Destroy " + std::string(module->ModuleName()) + " failed");
    }
  }
  // Listeners and badge predicates of this client's modules and screens must never be called
  // again, and the configuration must stop following the game-center service.
  Events::Ins().RemoveAll();
  RedPointSystem::ClearRegistrations();
  Config.reset();
  if (ins_ == this) ins_ = nullptr;
}

}  // namespace xq
