#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"

namespace xq {

class IAPModule : public BaseModule {
 public:
  static const ClientEvent EvtFirstPay;

  std::string_view ModuleName() const override;
};

}  // namespace xq
