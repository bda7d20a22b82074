#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"

namespace xq {

class NetworkModule : public BaseModule {
 public:
  static const ClientEvent EvtConnect;
  static const ClientEvent EvtDisconnect;
  static const ClientEvent EvtLoginFail;

  std::string_view ModuleName() const override;

  // Logged in to the game server.
  bool IsLogin = false;
};

}  // namespace xq
