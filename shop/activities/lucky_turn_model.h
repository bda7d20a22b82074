/*
 * Declares a BaseModel whose only override is the module name.
 */
#pragma once

#include <string_view>

#include "core/client/base_model.h"

namespace xq {

class LuckyTurnModel : public BaseModel {
 public:
  std::string_view ModuleName() const override;
};

}  // namespace xq
