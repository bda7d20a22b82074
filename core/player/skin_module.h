#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"

namespace xq {

class SkinModule : public BaseModule {
 public:
  static const ClientEvent EventOnUseSkin;

  std::string_view ModuleName() const override;
};

}  // namespace xq
