#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"

namespace xq {

class FriendModule : public BaseModule {
 public:
  static const ClientEvent EventOnRequest;
  static const ClientEvent EventOnAccept;
  static const ClientEvent EventOnRecvChat;
  static const ClientEvent EventOnReceiveCoin;
  static const ClientEvent EventFriendLeave;

  std::string_view ModuleName() const override;
};

}  // namespace xq
