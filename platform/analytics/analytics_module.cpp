/*
 * Converts event parameters to JSON for the native host and starts the game-center client with an
 * identity read on demand. Event passes its values through Cleaned, which picks the JSON type from
 * the variant's alternative, and reports the event only when all of them converted. Init gives the
 * game-center client a ZGameConfig that looks up the client, its configuration and the native
 * module at each call instead of keeping pointers to them.
 */
#include "platform/analytics/analytics_module.h"

#include <limits>
#include <type_traits>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/update/update_manager.h"
#include "platform/gamecenter/zgame_center.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

NativeModule* Native() {
  Client* client = Client::Ins();
  return client ? client->Native : nullptr;
}

// Uses the 32-bit token when the number fits: 2147483647 becomes a JInt, 2147483648 a JLong.
JTokenPtr Integer(int64_t number) {
  if (number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max())
    return std::make_shared<JInt>(static_cast<int32_t>(number));
  return std::make_shared<JLong>(number);
}

// The host's form of one value; null for a null value.
JTokenPtr Cleaned(const StatValue& value) {
  // The lambda is instantiated for each alternative of the variant, and `if constexpr` keeps just
  // the matching branch. The final else serves StatEnumName, so a new alternative without a branch
  // of its own lands there and fails to compile unless it has a usable `name`.
  return std::visit(
      [](const auto& v) -> JTokenPtr {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return std::make_shared<JString>(v);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          return Integer(v);
        } else if constexpr (std::is_same_v<T, uint64_t>) {
          if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Integer(static_cast<int64_t>(v));
          // Above the int64_t maximum a cast would turn the number negative, so it goes out as a
          // double, which may round: 18446744073709551615 becomes 18446744073709551616.
          return std::make_shared<JDouble>(static_cast<double>(v));
        } else if constexpr (std::is_same_v<T, double>) {
          return std::make_shared<JDouble>(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          return std::make_shared<JString>(v ? "True" : "False");
        } else {
          return std::make_shared<JString>(v.name);
        }
      },
      value.value());
}

}  // namespace

// The default is a function, so the patch code is read at each PkgVersion call and not fixed at
// construction. An empty function passed in selects it too, which lets PkgVersion call
// `patchVersion_` without a check.
AnalytcsModule::ZGameConfig::ZGameConfig(std::function<int32_t()> patchVersion)
    : patchVersion_(patchVersion ? std::move(patchVersion)
                                 : [] { return UpdateManager::Ins().PatchVersionCode(); }) {}

std::string AnalytcsModule::ZGameConfig::AppID() const {
  const Client* client = Client::Ins();
  return client && client->Config ? client->Config->ZGameAppID : std::string();
}

std::string AnalytcsModule::ZGameConfig::UDID() const {
  NativeModule* native = Native();
  return native ? native->GetDeviceID() : std::string();
}

std::string AnalytcsModule::ZGameConfig::PkgType() const {
  NativeModule* native = Native();
  return native ? native->GetPkgType() : std::string();
}

std::string AnalytcsModule::ZGameConfig::PkgVersion() const {
  const Client* client = Client::Ins();
  // Without a configuration the version code counts as 0, so patch code 3 gives "0.3".
  const int versionCode = client && client->Config ? client->Config->VersionCode : 0;
  return std::to_string(versionCode) + "." + std::to_string(patchVersion_());
}

JObjectPtr AnalytcsModule::ZGameConfig::DeviceInfo() const {
  NativeModule* native = Native();
  return native ? native->GetDeviceInfo() : JObject::New();
}

std::string_view AnalytcsModule::ModuleName() const {
  return "AnalytcsModule";
}

void AnalytcsModule::Init(const JsonLiteDB&, std::function<void()> done) {
  NativeModule* native = Native();
  // The answer is ignored and nothing below waits for it.
  if (native) native->RequestTracking([](const JObjectPtr&) {});
  ZGameCenter::Init(std::make_shared<ZGameConfig>());
  SetAccount(native ? native->GetDeviceID() : std::string(), "none");
  done();
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
  ZGameCenter::SetAccount(id, name);
}

void AnalytcsModule::SetValid() {
  ZGameCenter::SetValid();
}

void AnalytcsModule::Event(std::string_view id, const std::optional<StatParams>& param) {
  NativeModule* native = Native();
  if (!native) return;
  // Absent parameters are reported as null, while an empty list goes on and is reported as an
  // empty object.
  if (!param) {
    native->ReportEvent(std::string(id), nullptr);
    return;
  }
  const JObjectPtr cleaned = JObject::New();
  for (const auto& [name, value] : *param) {
    JTokenPtr host = Cleaned(value);
    // Reporting happens after the loop, so a null value in the middle also discards the values
    // already added and no partial event goes out. The log line names the event, not the
    // parameter.
    if (!host) {
      rt::Log::Error(std::string(id) + "_打点参数有误");
      return;
    }
    cleaned->Add(name, std::move(host));
  }
  native->ReportEvent(std::string(id), cleaned);
}

}  // namespace xq
