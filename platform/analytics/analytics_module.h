#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "platform/analytics/stat_value.h"
#include "platform/gamecenter/zgame_config.h"

namespace xq {

// Hands analytics events to the host and starts the game-center client with the app and
// device identity.
class AnalytcsModule : public BaseModule {
 public:
  // The identity the game-center client sends, read from the client's live state at each use.
  class ZGameConfig final : public xq::ZGameConfig {
   public:
    // `patchVersion`: the hot-update patch version code (the update manager's by default).
    explicit ZGameConfig(std::function<int32_t()> patchVersion = {});
    std::string AppID() const override;
    std::string UDID() const override;
    std::string PkgType() const override;
    // The version code, a point and the patch version code: "57.3".
    std::string PkgVersion() const override;
    JObjectPtr DeviceInfo() const override;

   private:
    std::function<int32_t()> patchVersion_;
  };

  std::string_view ModuleName() const override;
  // Asks for the tracking permission, starts the game-center client and names the device as
  // the account (with the name "none"); done at once.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  void SetAccount(const std::string& id, const std::string& name);
  void SetValid();
  void OnStart() {}
  void OnEnd() {}

  // Bools and enumeration values go to the host as their text forms; one null value drops
  // the whole event with an error line.
  void Event(std::string_view id, const std::optional<StatParams>& param);
};

}  // namespace xq
