#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/client/game_center_link.h"
#include "core/client/multicast.h"
#include "framework/http/http_backend.h"
#include "framework/json/jtoken.h"
#include "platform/gamecenter/session_rule.h"
#include "platform/gamecenter/zgame_config.h"

namespace xq {

// The client of the game-center service: usage sessions and an event log kept in files under
// "zgame/" and uploaded in batches, a heartbeat, the service's configuration of the client,
// and the addresses of its update check and web pages. All state is shared; a per-frame
// component drives the timers.
class ZGameCenter {
 public:
  // Files under the application's data folder.
  static constexpr const char* PATH_ZGAME = "zgame";
  static constexpr const char* PATH_ZGAME_EVENT = "zgame/event";
  static constexpr const char* PATH_CONFIG = "zgame/config";
  static constexpr const char* PATH_PARAM = "zgame/param";
  static constexpr const char* PATH_SESSION = "zgame/session";
  // What an older version kept in the plain preference store.
  static constexpr const char* PREF_SE_LOG = "Z_SESSION_LOG";
  static constexpr const char* PREF_SE_NOW = "Z_SESSION_NOW";
  static constexpr const char* PREF_SE_ALIVE = "Z_ALIVE";
  static constexpr const char* PREF_HB_INTERVAL = "Z_HB_INTERVAL";
  static constexpr const char* PREF_CONFIG = "Z_CONFIG";
  static constexpr int64_t SESSION_INTERVAL = kSessionInterval;
  static constexpr int LOG_SEND_INTERVAL = 5;

  // (link error, service error, result): at most one is set; the result is null when the
  // reply has no "P".
  using ApiCallback =
      std::function<void(const std::optional<std::string>& linkError,
                         const std::optional<std::string>& serviceError, const JTokenPtr& result)>;

  struct Settings {
    // The service's origin, read at each use (it may come from the client configuration).
    std::function<std::string()> baseUrl;
    float requestTimeout = 20;  // seconds; a request that takes longer is a link failure
  };

  // Starts over with no state: the transport and settings of this run. Subscriptions to
  // OnConfigInited are kept. Without a transport (before this is called, or with a null
  // backend) the log is kept but nothing is sent, and each request fails at once with a link
  // error.
  static void Configure(std::unique_ptr<HttpBackend> backend, Settings settings);
  // What the client configuration follows.
  static GameCenterLink Link();

  static void Init(std::shared_ptr<ZGameConfig> config);
  static void SetAccount(const std::string& uid, const std::string& name);
  static void SetValid() {}
  static void RequestAPI(const std::string& action, const JObjectPtr& params, ApiCallback callback);
  static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> callback);

  static std::string CheckUpdateURL();
  static std::string FeedBackURL();
  // Carries tokens: it may be shown or opened, never logged or stored.
  static std::string GetBindUrl(const std::string& kavoAppId, const std::string& kavoToken,
                                const std::string& gameToken);
  static std::string GetShareUrl();

  static Multicast<const JObjectPtr&>& OnConfigInited();
  static JObjectPtr Config();
  static const ZGameConfig* AppConfig();
  static std::optional<std::string> CurUid();
  static const std::string& SessionID();
  static int HeartbeatInterval();

  // The per-frame component's steps.
  static void PollRequests();
  // Uploads the oldest log file; false when no upload started.
  static bool SendLogs();
  static void SendAlive();
  static void SaveSession();
  static void StoreAliveTime();
  // Coming back from a pause counts as a new start-up of the same app.
  static void ResumeFromPause();

 private:
  struct State;
  static std::string BaseUrl();
  static std::unique_ptr<State>& Slot();
  static State& S();
};

}  // namespace xq
