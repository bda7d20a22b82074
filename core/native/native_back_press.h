#pragma once

#include <string_view>

#include "runtime/core/script.h"

namespace xq {

// Turns the Android back key into the host's quit: on an Android device, an Escape released
// in a frame calls the client's NativeModule::Quit. On the desktop it does nothing.
class NativeBackPress final : public rt::Script {
 public:
  std::string_view TypeName() const override { return "NativeBackPress"; }

 protected:
  void Update() override;
};

}  // namespace xq
