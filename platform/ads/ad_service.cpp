/*
 * Passes advert requests on to the client's AdsModule, wrapping the callbacks so that music stops
 * at the start and comes back at the finish. Videos are checked for readiness first; interstitials
 * go through the counting in CheckInter. A reward that needs the server goes through one
 * process-wide connect function, which InstallConnectDialog replaces.
 */
#include "platform/ads/ad_service.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/dialogs/common_tip.h"
#include "platform/ads/ads_module.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

// Logged in: at once; otherwise when the link next logs in.
void RunWhenConnected(AdService::Action action) {
  Client* client = Client::Ins();
  if (!client) return;
  if (client->Network && client->Network->IsLogin) {
    action();
    return;
  }
  // The handler needs its own handle to unregister, but Register returns it only after the handler
  // is built; the shared cell fills that gap. Removing the handler makes the action run for one
  // connection only.
  auto handle = std::make_shared<ListenerHandle>(0);
  *handle = NetworkModule::EvtConnect.Register(
      [handle, action = std::move(action)](const ClientEvent& evt, const EventArgs&) {
        evt.Remove(*handle);
        action();
      });
}

AdService::ConnectThen& Connect() {
  static AdService::ConnectThen connect = RunWhenConnected;
  return connect;
}

AdsModule* Ads() {
  Client* client = Client::Ins();
  return client ? client->Ads : nullptr;
}

void MusicPauses() {
  if (AudioManager::Ins) AudioManager::Ins->VideoPlayStart();
}

void MusicResumes() {
  if (AudioManager::Ins) AudioManager::Ins->VideoPlayCancel();
}

bool Watched(const JObjectPtr& finish) {
  // The type is tested before AsBool; a null finish or a "Status" that is not a boolean counts as
  // not watched.
  return finish && finish["Status"]->IsBool() && finish["Status"]->AsBool();
}

}  // namespace

void AdService::InstallConnectDialog(ConnectThen connect) {
  // A null `connect` restores the default.
  Connect() = connect ? std::move(connect) : ConnectThen(RunWhenConnected);
}

void AdService::Load() {
  Client* client = Client::Ins();
  if (!client || !client->Config) return;
  ClientConfig* config = client->Config.get();
  const auto read = [this, config] { _interTargetCount = (*config)["InterAd"]->GetObject(); };
  read();
  configChanged_ = config->OnChange.Subscribe(read);
}

void AdService::ShowVideo(bool needConnect, Action finishCb, Action startCb) {
  AdsModule* ads = Ads();
  if (!ads) return;
  if (!ads->IsVideoReady("")) {
    CommonTip::Show(LocalizedUtil::t("No_Video_See"));
    return;
  }
  ads->ShowVideo(
      "",
      [startCb = std::move(startCb)](const JObjectPtr&) {
        MusicPauses();
        if (startCb) startCb();
      },
      [needConnect, finishCb = std::move(finishCb)](const JObjectPtr& finish) {
        // Comes before the result is looked at, so an unwatched video does not leave the music
        // paused.
        MusicResumes();
        if (!Watched(finish)) {
          CommonTip::Show(LocalizedUtil::t("UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"));
          return;
        }
        if (!finishCb) return;
        if (needConnect)
          Connect()(finishCb);
        else
          finishCb();
      });
}

rt::Task<int32_t> AdService::ShowVideoAsync(bool needConnect) {
  rt::TaskSource<int32_t> result;
  try {
    AdsModule* ads = Ads();
    if (!ads || !ads->IsVideoReady("")) {
      CommonTip::Show(LocalizedUtil::t("No_Video_See"));
      result.SetResult(-1);
      return result.task();
    }
    // The callback's copy of `result` completes the task returned below. With `needConnect` a
    // watched video leaves it pending until the connection's action runs.
    ads->ShowVideo(
        "", [](const JObjectPtr&) { MusicPauses(); },
        [needConnect, result](const JObjectPtr& finish) mutable {
          MusicResumes();
          if (!Watched(finish)) {
            CommonTip::Show(LocalizedUtil::t("UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"));
            result.SetResult(0);
          } else if (needConnect) {
            Connect()([result]() mutable { result.SetResult(1); });
          } else {
            result.SetResult(1);
          }
        });
  } catch (...) {
    // A failure while asking for the video reaches the caller through the task, not as a throw
    // from this call.
    result.SetException(std::current_exception());
  }
  return result.task();
}

bool AdService::CheckInter(const std::string& placement) {
  if (!configChanged_.Active()) Load();  // a new client object since the last request
  // Without pacing each request shows, and nothing is counted.
  if (!_interTargetCount || placement.empty()) return true;
  // With a target of 3, counts 1 and 2 are stored and answer false; the third request reaches 3,
  // shows and starts again from 0. A placement without a number has target 0, so each of its
  // requests shows.
  const int32_t count = _interCount[placement] + 1;
  const int32_t target = (*_interTargetCount)[placement]->OptInt(0);
  if (count >= target) {
    _interCount[placement] = 0;
    return true;
  }
  _interCount[placement] = count;
  return false;
}

void AdService::ShowInter(const std::string& placement, Action finishCb, Action startCb) {
  // The request is counted even if no advert follows. Do not rely on `finishCb`: it does not run
  // when pacing holds the advert back, or for a paying player, whom AdsModule skips.
  if (!CheckInter(placement)) return;
  AdsModule* ads = Ads();
  if (!ads) return;
  rt::Log::Info("[" + placement + "] => ShowInter");
  ads->ShowInter(
      placement,
      [startCb = std::move(startCb)](const JObjectPtr&) {
        MusicPauses();
        if (startCb) startCb();
      },
      [finishCb = std::move(finishCb)](const JObjectPtr&) {
        MusicResumes();
        if (finishCb) finishCb();
      });
}

}  // namespace xq
