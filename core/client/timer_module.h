#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "runtime/core/script.h"

namespace xq {

// The one module that is an engine component, so that it gets the frame callback.
class TimerModule : public rt::Script, public BaseModule {
 public:
  std::string_view TypeName() const override { return "TimerModule"; }
  std::string_view ModuleName() const override { return "TimerModule"; }
};

}  // namespace xq
