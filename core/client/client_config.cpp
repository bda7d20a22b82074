/*
 * Builds the client's configuration from the deciphered packaged object and keeps it current as
 * layers are merged in. Load and FromPackaged create the object, lay the override over the
 * packaged values and hand the result to Set, which fills the fields and subscribes to the
 * game-center configuration. From then on a layer update goes through MergeLayer, which re-reads
 * the fields through the key tables and then raises OnChange. The override and the link are
 * process-wide statics, so they outlast any one configuration object.
 */
#include "core/client/client_config.h"

#include <utility>

#include "framework/storage/des_util.h"
#include "framework/update/uresources.h"
#include "runtime/assets/text_asset.h"
#include "runtime/core/log.h"

#ifndef XQ_BUILTIN_SERVER_URL
#error "XQ_BUILTIN_SERVER_URL is a build setting"
#endif

namespace xq {
namespace {

GameCenterLink& InstalledLink() {
  static GameCenterLink link;
  return link;
}

// Ties a JSON key to the field it fills, so one loop can read a whole table. The two names may
// differ: "share_url" fills ShareURL and "ADAwardCoin" fills AdRewardCoin.
template <class T>
struct Key {
  const char* name;
  T ClientConfig::*field;
};

// Packaged build settings; a missing key gives false or "", not the initial value.
constexpr Key<bool> kPackagedBools[] = {
    {"TVMode", &ClientConfig::TVMode},
    {"Log", &ClientConfig::Log},
    {"ShowFPS", &ClientConfig::ShowFPS},
    {"SupportIAP", &ClientConfig::SupportIAP},
    {"KVBindCard", &ClientConfig::KVBindCard},
    {"SupportIAA", &ClientConfig::SupportIAA},
    {"SupportAge", &ClientConfig::SupportAge},
    {"IsChangeMainMenu", &ClientConfig::IsChangeMainMenu},
};
constexpr Key<std::string> kPackagedTexts[] = {
    {"ZGameAppID", &ClientConfig::ZGameAppID},
    {"GameCenterURL", &ClientConfig::GameCenterURL},
    {"KavoAdURL", &ClientConfig::KavoAdURL},
    {"AccountPassURL", &ClientConfig::AccountPassURL},
    {"AccountPassMobileURL", &ClientConfig::AccountPassMobileURL},
    {"AntiAddictionURL", &ClientConfig::AntiAddictionURL},
    {"AntiAddictionBizId", &ClientConfig::AntiAddictionBizId},
    {"OldSavePrefix", &ClientConfig::OldSavePrefix},
    {"FeedbackPageURL", &ClientConfig::FeedbackPageURL},
};

// Layered keys; a missing or unconvertible value keeps the field's current value.
constexpr Key<bool> kLayeredBools[] = {
    {"CanAutoLogin", &ClientConfig::CanAutoLogin},
    {"SupportPay", &ClientConfig::SupportPay},
    {"SupportQuit", &ClientConfig::SupportQuit},
    {"SupportReview", &ClientConfig::SupportReview},
    {"UseKavo", &ClientConfig::UseKavo},
    {"IsTamsel", &ClientConfig::IsTamsel},
    {"IsConnectSNS", &ClientConfig::IsConnectSNS},
    {"SupportBrenik", &ClientConfig::SupportBrenik},
    {"SupportIAP", &ClientConfig::SupportIAP},
    {"KVBindCard", &ClientConfig::KVBindCard},
    {"SupportBattle", &ClientConfig::SupportBattle},
    {"SupportAge", &ClientConfig::SupportAge},
    {"SupportFeedback", &ClientConfig::SupportFeedback},
    {"SupportUserCenter", &ClientConfig::SupportUserCenter},
    {"SupportCDKey", &ClientConfig::SupportCDKey},
    {"SupportQRCode", &ClientConfig::SupportQRCode},
    {"SupportShare", &ClientConfig::SupportShare},
    {"SupportLeaderboard", &ClientConfig::SupportLeaderboard},
    {"SupportSNS", &ClientConfig::SupportSNS},
    {"SupportMoreGame", &ClientConfig::SupportMoreGame},
    {"SupportScan", &ClientConfig::SupportScan},
    {"Guide", &ClientConfig::Guide},
    {"WatchModeEnable", &ClientConfig::WatchModeEnable},
};
constexpr Key<std::string> kLayeredTexts[] = {
    {"TypeName", &ClientConfig::TypeName},
    {"KavoAppID", &ClientConfig::KavoAppID},
    {"share_url", &ClientConfig::ShareURL},
    {"GameTip", &ClientConfig::GameTip},
};
constexpr Key<int> kLayeredInts[] = {
    {"ADAwardCoin", &ClientConfig::AdRewardCoin},
    {"NewAdRewardCoin", &ClientConfig::NewAdRewardCoin},
    {"ADAwardBamboo", &ClientConfig::AdRewardBamboo},
};

// Either failure is logged and gives an empty object, so Set can still run and falls back to its
// defaults.
JObjectPtr DecipherPackaged(const std::optional<std::string>& cipherText) {
  if (!cipherText) {
    rt::Log::Error("ClientConfig: the packaged configuration is missing");
    return JObject::New();
  }
  const std::optional<std::string> plain = DESUtil::DefaultDecrypt(*cipherText);
  if (!plain) {
    rt::Log::Error("ClientConfig: the packaged configuration does not decipher");
    return JObject::New();
  }
  return JObject::OptParse(*plain);
}

}  // namespace

JObjectPtr& ClientConfig::PackagedOverride() {
  static JObjectPtr override;
  return override;
}

void ClientConfig::SetPackagedOverride(JObjectPtr values) {
  PackagedOverride() = std::move(values);
}

// Install the link before a configuration is built: Set looks at configInited once, so an existing
// configuration does not subscribe to a later link, although its next Update does call that link's
// URL functions.
void ClientConfig::InstallGameCenter(GameCenterLink link) {
  InstalledLink() = std::move(link);
}

ClientConfig::ClientConfig() : ServerURL(XQ_BUILTIN_SERVER_URL) {}

std::unique_ptr<ClientConfig> ClientConfig::Load() {
  const auto asset = UResources::Load<rt::TextAsset>("ClientConfig");
  return FromPackaged(asset ? std::optional<std::string>(asset->text()) : std::nullopt);
}

std::unique_ptr<ClientConfig> ClientConfig::FromPackaged(
    const std::optional<std::string>& cipherText) {
  auto config = std::make_unique<ClientConfig>();
  JObjectPtr packaged = DecipherPackaged(cipherText);
  // Merged before Set reads anything, so an overridden key wins and the other keys stay as
  // packaged.
  if (const JObjectPtr& override = PackagedOverride()) packaged->Merge(override);
  config->Set(packaged);
  return config;
}

void ClientConfig::Set(const JObjectPtr& data) {
  const JObject& d = *data;
  Version = d["Version"]->OptString("");
  VersionCode = d["VersionCode"]->OptInt(0);
  // SupportIAP, for example, starts as true but becomes false here if the package lacks it; it is
  // also a layered key, so a later layer can turn it on again.
  for (const auto& key : kPackagedBools) this->*key.field = d[key.name]->OptBool(false);
  for (const auto& key : kPackagedTexts) this->*key.field = d[key.name]->OptString("");
  ServerURL = d["ServerURL"]->OptString(XQ_BUILTIN_SERVER_URL);
  // The callback captures this, so the object must stay at its address while subscribed; copying
  // is deleted and the subscription is kept as a member.
  if (Multicast<const JObjectPtr&>* inited = InstalledLink().configInited) {
    serverSubscription_ =
        inited->Subscribe([this](const JObjectPtr& config) { UpdateServerConfig(config); });
  }
}

// Writes the current fields, so a value such as SupportIAP may already come from a layer rather
// than from the package.
JObjectPtr ClientConfig::ToJson() const {
  JObjectPtr json = JObject::New();
  json->Add("TVMode", TVMode);
  json->Add("Log", Log);
  json->Add("ShowFPS", ShowFPS);
  json->Add("ZGameAppID", ZGameAppID);
  json->Add("SupportIAP", SupportIAP);
  json->Add("KVBindCard", KVBindCard);
  json->Add("SupportAge", SupportAge);
  json->Add("SupportIAA", SupportIAA);
  json->Add("IsChangeMainMenu", IsChangeMainMenu);
  json->Add("ServerURL", ServerURL);
  return json;
}

JTokenPtr ClientConfig::operator[](std::string_view name) const {
  for (const JObjectPtr& layer : {ThirdConfig, ServerConfig}) {
    // With share_url null in ThirdConfig and set in ServerConfig, the loop moves on and returns
    // the server's value.
    JTokenPtr value = (*layer)[name];
    if (value->IsValid()) return value;
  }
  // Returned unchecked, so callers need a fallback, as the Opt calls in Update supply.
  return (*NativeConfig)[name];
}

// The fields are refreshed before OnChange runs, so listeners see the new values. A null config
// skips both the merge and the refresh but still notifies.
void ClientConfig::MergeLayer(const JObjectPtr& layer, const JObjectPtr& config) {
  if (config) {
    layer->Merge(config);
    Update();
  }
  OnChange.Invoke();
}

void ClientConfig::UpdateNativeConfig(const JObjectPtr& config) {
  MergeLayer(NativeConfig, config);
}
void ClientConfig::UpdateServerConfig(const JObjectPtr& config) {
  MergeLayer(ServerConfig, config);
}
void ClientConfig::UpdateThirdConfig(const JObjectPtr& config) {
  MergeLayer(ThirdConfig, config);
}

void ClientConfig::Update() {
  const ClientConfig& self = *this;
  for (const auto& key : kLayeredBools)
    this->*key.field = self[key.name]->OptBool(this->*key.field);
  for (const auto& key : kLayeredTexts)
    this->*key.field = self[key.name]->OptString(this->*key.field);
  // The current value is its own fallback: AdRewardCoin stays 100 until some layer holds a usable
  // ADAwardCoin.
  for (const auto& key : kLayeredInts) this->*key.field = self[key.name]->OptInt(this->*key.field);
  // Unlike the fields above, this one has no fallback to its old value; it is replaced on every
  // update.
  AdHideTime = self["AdHideTime"]->GetArray();
  const GameCenterLink& link = InstalledLink();
  if (link.checkUpdateURL) CheckUpdateURL = link.checkUpdateURL();
  if (link.feedbackURL) FeedbackURL = link.feedbackURL();
}

}  // namespace xq
