#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/game_center_link.h"
#include "core/client/multicast.h"
#include "framework/json/jtoken.h"

namespace xq {

// The client's switches, endpoints and a few tuning numbers: the packaged build settings read
// once, and three layers that grow while the client runs (the host's, the game-center
// service's and the host's later updates), looked up in the order later updates, server, host.
class ClientConfig {
 public:
  static void InstallGameCenter(GameCenterLink link);
  // Values merged over the packaged object before it is read, for every client made from now
  // on (restarts included): how one program runs another deployment's addresses or the TV
  // build. Null: none.
  static void SetPackagedOverride(JObjectPtr values);

  // The packaged enciphered asset "ClientConfig"; an asset that is missing, does not decipher
  // or is not a JSON object counts as an empty object.
  static std::unique_ptr<ClientConfig> Load();
  // The same from the asset's text as found (nothing when the asset is missing).
  static std::unique_ptr<ClientConfig> FromPackaged(const std::optional<std::string>& cipherText);

  ClientConfig();
  virtual ~ClientConfig() = default;
  ClientConfig(const ClientConfig&) = delete;
  ClientConfig& operator=(const ClientConfig&) = delete;

  // Reads the packaged keys, then follows the game-center configuration.
  virtual void Set(const JObjectPtr& data);
  virtual JObjectPtr ToJson() const;

  // The first value that is neither none nor null, from the later updates, the server, then the
  // host; else the host layer's entry (none when absent).
  JTokenPtr operator[](std::string_view name) const;

  // Each merges a non-null object into its layer and refreshes the fields; OnChange runs in
  // every case.
  void UpdateNativeConfig(const JObjectPtr& config);
  void UpdateServerConfig(const JObjectPtr& config);
  void UpdateThirdConfig(const JObjectPtr& config);
  // Reads every layered key into its field, keeping the field's value where no layer holds a
  // usable one.
  void Update();

  std::optional<std::string> Version;
  int VersionCode = 0;
  bool TVMode = false;
  bool Log = false;
  bool ShowFPS = false;
  std::string ZGameAppID;
  bool SupportIAA = true;
  bool SupportAge = false;
  bool SupportIAP = true;
  bool KVBindCard = true;
  bool SupportFeedback = true;
  bool SupportUserCenter = true;
  bool SupportCDKey = false;
  bool SupportQRCode = false;
  bool SupportShare = true;
  bool SupportLeaderboard = false;
  bool SupportSNS = false;
  bool SupportMoreGame = false;
  bool SupportScan = false;
  bool SupportBattle = true;
  bool SupportBrenik = true;
  std::optional<std::string> CheckUpdateURL;
  std::optional<std::string> FeedbackURL;
  std::string ShareURL;
  std::string ServerURL;
  std::string GameCenterURL;         // the game-center service's origin, a build setting
  std::string KavoAdURL;             // the house-advert service's origin, a build setting
  std::string AccountPassURL;        // the account pass's open API and its pages, a build setting
  std::string AccountPassMobileURL;  // the account pass's mobile web site, a build setting
  std::string AntiAddictionURL;      // the anti-addiction service's origin, a build setting
  std::string AntiAddictionBizId;    // this app's 10-digit id at that service, a build setting
  std::string OldSavePrefix;         // the older version's save prefix, a deployment setting
  std::string FeedbackPageURL;       // the start screen's customer-service page, a build setting
  std::string TypeName = "test";
  bool CanAutoLogin = false;
  bool SupportPay = false;
  bool SupportQuit = false;
  bool SupportReview = false;
  bool UseKavo = false;
  std::string KavoAppID;
  bool IsTamsel = false;
  bool IsConnectSNS = false;
  bool IsChangeMainMenu = false;
  JArrayPtr AdHideTime;  // null: none
  std::string GameTip;
  bool Guide = false;
  int AdRewardCoin = 100;
  int NewAdRewardCoin = 1000;
  int AdRewardBamboo = 100;
  bool WatchModeEnable = true;

  Multicast<> OnChange;  // after every layer update

  JObjectPtr NativeConfig = JObject::New();
  JObjectPtr ServerConfig = JObject::New();
  JObjectPtr ThirdConfig = JObject::New();

 private:
  static JObjectPtr& PackagedOverride();
  void MergeLayer(const JObjectPtr& layer, const JObjectPtr& config);

  Multicast<const JObjectPtr&>::Subscription serverSubscription_;
};

}  // namespace xq
