#pragma once

#include <string_view>

namespace xq {

// The names of the host's events and the stored preference that keeps the device id.
struct NativeDefines {
  static constexpr std::string_view ConfigUpdate = "Config.Update";
  static constexpr std::string_view UserLogout = "User.Logout";
  static constexpr std::string_view IAPUpdate = "IAP.Update";
  static constexpr std::string_view IAPResult = "IAP.Result";
  static constexpr std::string_view UDID = "UDID";
};

}  // namespace xq
