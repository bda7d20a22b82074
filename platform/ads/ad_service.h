#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/client/multicast.h"
#include "core/client/services.h"
#include "framework/json/jtoken.h"
#include "runtime/core/task.h"

namespace xq {

// What screens ask of adverts: rewarded videos with their reward callback or as an awaitable
// result, interstitials paced per placement by the configuration's "InterAd" {placement: N}
// (every N-th request shows), and the music paused while an advert plays.
class AdService final : public IOnlyLoadService {
 public:
  using Action = std::function<void()>;
  // Runs the action once the game server is logged in: at once when it is, else after the
  // connect dialog has logged in.
  using ConnectThen = std::function<void(Action action)>;
  // Until installed, the action runs at once when logged in, else at the next connection.
  static void InstallConnectDialog(ConnectThen connect);

  // Reads the pacing now and again after each configuration change.
  void Load() override;

  // No video ready: a tip and nothing else. A finish that is not {"Status": true} gives a
  // tip; a watched one runs `finishCb` (once logged in when `needConnect`).
  void ShowVideo(bool needConnect, Action finishCb, Action startCb = {});
  // 1 watched to the end (after the connection when `needConnect`), 0 not, -1 no video.
  rt::Task<int32_t> ShowVideoAsync(bool needConnect);
  void ShowInter(const std::string& placement, Action finishCb = {}, Action startCb = {});
  // Counts the request; true when this one is to show.
  bool CheckInter(const std::string& placement);

 private:
  std::map<std::string, int32_t> _interCount;
  JObjectPtr _interTargetCount;  // null without an "InterAd" object
  Multicast<>::Subscription configChanged_;
};

}  // namespace xq
