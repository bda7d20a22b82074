#pragma once

#include <string>

#include "framework/json/jtoken.h"

namespace xq {

// The app and device identity that goes with the game-center event logs; answered from live
// state on every read.
class ZGameConfig {
 public:
  virtual ~ZGameConfig() = default;
  virtual std::string AppID() const = 0;
  virtual std::string UDID() const = 0;
  virtual std::string PkgType() const = 0;
  virtual std::string PkgVersion() const = 0;
  virtual JObjectPtr DeviceInfo() const = 0;
};

}  // namespace xq
