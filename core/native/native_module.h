#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/native/native_delegate.h"
#include "framework/json/jtoken.h"
#include "runtime/core/host_bridge.h"

namespace xq {

// The client's one way to the host app: numbered host functions called by name, their
// callbacks by id, the host's named events, and the device id. Every wrapper looks the
// function up first: a name missing from the table, or a number the host does not map,
// throws std::runtime_error and sends nothing. Without a host app (tools, tests of other
// modules) each call logs and gives an empty value.
class NativeModule : public BaseModule {
 public:
  class AndroidDelegate;

  NativeModule();
  ~NativeModule() override;
  std::string_view ModuleName() const override { return "NativeModule"; }

  // Hands the host the callback proxy and asks for "init"; `done` runs once the answer has
  // been applied (without a host, at once as for an empty answer).
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  NativeListenerHandle RegisterEvent(std::string evt, NativeCallback cb);
  void RemoveEvent(const std::string& evt, NativeListenerHandle handle);
  // Delivers an event as if the host had raised it: in the next frame's main-thread phase.
  void OnEvent(std::string evt, std::string content);
  // Null before Init.
  NativeDelegate* nativeDelegateIfStarted() { return nativeDelegate_.get(); }

  // The host's method name of a function: throws "NativeFunc <name> not found in dict" for a
  // name missing from the table and "NativeFunc <name> not found" when the host maps no method.
  std::string GetFunc(std::string_view name);

  // The login data of the host's "init" answer (none when it had none); handed over once.
  JObjectPtr TakeLoginData();

  // The device id: the stored "UDID" once there is one, else the host's id without blanks,
  // else (empty or all zeros) the engine's own; stored on first use.
  std::string GetDeviceID();

  void ReportEvent(const std::string& actionId, const JObjectPtr& parameters);
  std::string GetChannelName();
  std::string GetPkgType();
  // An empty object when the host's text is not a JSON object.
  JObjectPtr GetDeviceInfo();
  void Login(const JObjectPtr& ext, NativeCallback cb);
  void Logout();
  void Order(const JObjectPtr& info, NativeCallback cb);
  void Restore(const JObjectPtr& info, NativeCallback cb);
  void OpenUserCenter();
  void Quit();
  void OpenNativeView(const std::string& url);
  void Review();
  void MoreGame();
  void InitAds();
  bool IsVideoAdsReady(const std::string& placement);
  void ShowVideoAds(const std::string& placement, NativeCallback start, NativeCallback finish);
  void ShowInterAds(const std::string& placement, NativeCallback start, NativeCallback finish);
  void ShowBannerAds(const std::string& placement, NativeCallback start, NativeCallback finish);
  void HideBannerAds();
  // `info`: the advert rectangle as "x|y|width|height".
  void ShowNativeAds(const std::string& placement, const std::string& info);
  void HideNativeAds();
  void ShowFloatAds(const std::string& placement, const std::string& info);
  void HideFloatAds();
  void InitLeaderboard();
  void ShowLeaderboard(const std::string& id);
  void ReportLeaderboard(const std::string& id, int64_t score);
  void Share(const std::string& text, const std::string& imagePath, const std::string& url);
  void Vibrator(int32_t duration, int32_t amplitude);
  void ConnectSNS(const std::string& snsName, NativeCallback cb);
  // The host reports an action done with {"Status": true}; any other answer, or none, failed.
  static bool Succeeded(const JObjectPtr& answer);
  // `time` in Unix milliseconds.
  void LocalNotification(const std::string& title, const std::string& message, int64_t time,
                         bool isRepeatDay);
  void CleanNotification();
  void UpdatePrice(const JObjectPtr& info);
  void Home();
  void CheckSubscription(const JObjectPtr& info, NativeCallback cb);
  void ShowBoxAds(const std::string& placement, const std::string& info);
  void HideBoxAds();
  void CameraScan(NativeCallback cb);
  void SavePhoto(NativeCallback cb, const std::string& fileName, const rt::HostBytes& image);
  void CheckCloudArchive(const std::string& fileName, NativeCallback cb);
  void UploadCloudArchive(const std::string& fileName, NativeCallback cb);
  void DownloadCloudArchive(const std::string& fileName, NativeCallback cb);
  void UpdateAdsConfig(const JObjectPtr& info);
  void QueryAuthInfo(const std::string& bizId, const std::string& uid);
  void FetchAppLinkData(NativeCallback onDone);
  // Asks the host nothing: `cb`, when given, gets {"Status": true} at once.
  void RequestTracking(const NativeCallback& cb);

 private:
  struct Host;

  // Looks `name` up, finds the host, then builds the arguments and calls; `makeArgs` runs only
  // when the call goes out, so that no callback is kept for a call that is not made.
  rt::HostValue Call(std::string_view name, const std::function<rt::HostArgs()>& makeArgs = {});
  static int FuncNumber(std::string_view name);
  bool FindHost();
  int32_t Wrap(NativeCallback cb);
  // The advert functions: placement, start callback id, finish callback id.
  void ShowAdvert(std::string_view name, const std::string& placement, NativeCallback start,
                  NativeCallback finish);
  void ApplyInitAnswer(const JObjectPtr& answer);

  std::unique_ptr<Host> host_;
  std::unique_ptr<NativeDelegate> nativeDelegate_;
  JObjectPtr loginData_;
  std::string deviceID_;
};

}  // namespace xq
