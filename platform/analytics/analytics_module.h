#pragma once

#include <string_view>

#include "core/client/base_module.h"

namespace xq {

class AnalytcsModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
};

}  // namespace xq
