#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"

namespace xq {

class PlayerModule : public BaseModule {
 public:
  static const ClientEvent EventMineInfoChanged;
  static const ClientEvent EventCoinChanged;
  static const ClientEvent EventBambooChanged;

  std::string_view ModuleName() const override;
};

}  // namespace xq
