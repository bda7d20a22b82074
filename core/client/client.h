#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/client/base_module.h"
#include "core/client/notify_mark.h"
#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"
#include "runtime/core/task.h"

namespace xq {

class ClientConfig;
class JsonLiteDB;

class AdsModule;
class ActivityModel;
class AnalytcsModule;
class BagModule;
class BrenikModule;
class EndGameModel;
class FirstPayModel;
class FlashSalesModel;
class FriendModule;
class IAPModule;
class IconModule;
class ItemModule;
class LoginModule;
class LuckyTurnModel;
class NativeModule;
class NetworkModule;
class NotificationModule;
class OnlineGiftModel;
class PlayerModule;
class RankModel;
class SeasonModule;
class ShopModule;
class SignModel;
class SkinModule;
class StallModule;
class SystemModule;
class TimeBoxModel;
class TimerModule;
class VipModel;
class WatchGameModel;

// The one object that holds the configuration and every module for the whole run, on a scene
// object "Client" that survives scene loads. Modules are created, started one after another
// and made ready in the fixed order of the module list, which the composition root supplies
// (the modules live in libraries above this one).
class Client : public rt::Script {
 public:
  // Adds the modules, in order, with AddModule.
  using ModuleAssembly = std::function<void(Client&)>;
  static void InstallModuleAssembly(ModuleAssembly assembly);
  // Whether a program installed the module list (tools that only show screens do not).
  static bool HasModuleAssembly();
  // What a started client does when the application is paused (true) or resumed (false): the
  // local notifications, whose module sits above this library. Before start-up has finished
  // nothing runs.
  using PauseHook = std::function<void(bool paused)>;
  static void InstallPauseHook(PauseHook hook);

  // The client; null before Create and again once the client object is gone.
  static Client* Ins() { return ins_; }
  static bool IsInited() { return ins_ != nullptr && ins_->Inited(); }

  // Makes the scene object, whose client loads the configuration at once.
  static Client* Create();
  // Destroys every root object and reloads the scene "Menu", which starts a new client.
  static void RestartGame();

  Client();
  ~Client() override;
  std::string_view TypeName() const override { return "Client"; }

  // Creates the modules, loads the table database "Data", runs each module's Init strictly one
  // after another, then Ready on every module in the same order, then `cb`; only after `cb`
  // does the client count as started.
  void Init(std::function<void()> cb);
  bool Inited() const { return inited_; }

  // The post-login queries: every feature model's login query, awaited (failures absorbed),
  // and its open query, not awaited. Completes with true.
  rt::Task<bool> QueryModules();
  // Runs every feature model's badge registration, in list order (after each login's queries).
  void RegisteModulesRed();
  // Destroys the client's scene object.
  void Destroy();

  // What the advert-free countdown reads and lowers of the models above this layer; until
  // installed both times read 0, so the countdown stops at its first tick.
  struct AdFreeSources {
    std::function<int64_t()> vipTime;       // VIP seconds left
    std::function<int64_t()> adFreeTime;    // advert-free seconds left
    std::function<void()> lowerAdFreeTime;  // by one second
  };
  static void InstallAdFreeSources(AdFreeSources sources);
  // (Re)starts the advert-free countdown: every pending repeating call of the client is
  // cancelled, then AdsTime runs every second, the first after one second.
  void TurnDownAdsTime();
  // One tick: stops when neither VIP nor advert-free time is left, else lowers the advert-free
  // time (VIP time runs down on its own clock).
  void AdsTime();

  // A component module goes on the client's own object (so it gets the frame callbacks); any
  // other is made with its default constructor and owned by the client.
  template <class T>
  void AddModule(T*& mod) {
    static_assert(std::is_base_of_v<BaseModule, T>, "a module derives from BaseModule");
    if constexpr (std::is_base_of_v<rt::Component, T>) {
      mod = gameObject()->AddComponent<T>();
      modList.push_back(mod);
    } else {
      AddModule(mod, std::make_unique<T>());
    }
  }
  // A module made by the caller, kept in a field of one of its base types.
  template <class Field, class T>
  void AddModule(Field*& mod, std::unique_ptr<T> made) {
    static_assert(std::is_base_of_v<BaseModule, T> && std::is_base_of_v<Field, T>);
    mod = made.get();
    modList.push_back(made.get());
    owned_.push_back(std::move(made));
  }

  std::unique_ptr<ClientConfig> Config;
  // The root of the notice marks.
  NotifyMark RootNotifyMark;
  std::vector<BaseModule*> modList;  // in creation order

  NativeModule* Native = nullptr;
  AdsModule* Ads = nullptr;
  AnalytcsModule* Analytcs = nullptr;
  LoginModule* Login = nullptr;
  IAPModule* IAP = nullptr;
  NotificationModule* Notification = nullptr;
  TimerModule* Timer = nullptr;
  IconModule* Icon = nullptr;
  NetworkModule* Network = nullptr;
  PlayerModule* Player = nullptr;
  FriendModule* Friend = nullptr;
  ActivityModel* Activity = nullptr;
  EndGameModel* EndGame = nullptr;
  ItemModule* Item = nullptr;
  TimeBoxModel* TimeBox = nullptr;
  BagModule* Bag = nullptr;
  ShopModule* Shop = nullptr;
  SkinModule* Skin = nullptr;
  OnlineGiftModel* OnlineGift = nullptr;
  LuckyTurnModel* LuckyTurn = nullptr;
  FlashSalesModel* FlashSales = nullptr;
  SignModel* Sign = nullptr;
  BrenikModule* Brenik = nullptr;
  FirstPayModel* FirstPay = nullptr;
  VipModel* VIP = nullptr;
  StallModule* Stall = nullptr;
  SystemModule* System = nullptr;
  SeasonModule* Season = nullptr;
  WatchGameModel* WatchGame = nullptr;
  RankModel* Rank = nullptr;

 protected:
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void AddModules();
  void ReadyAll(const std::function<void()>& cb);

  static inline Client* ins_ = nullptr;

  bool inited_ = false;
  std::shared_ptr<JsonLiteDB> db_;
  std::vector<std::unique_ptr<BaseModule>> owned_;
};

}  // namespace xq
