#pragma once

#include <string_view>

#include "core/rpc/web_socket.h"
#include "core/rpc/ws_client.h"
#include "runtime/core/script.h"

namespace xq {

// The link as a component of the client's persistent object: it runs the link once per frame
// on the runtime's real-time clock. Switching the component off switches the link off (and
// closes it); the link switching itself off or on (a bad address, a connect) does the same to
// the component.
class WsClientComponent final : public rt::Script {
 public:
  explicit WsClientComponent(IWebSocketFactory& factory);
  std::string_view TypeName() const override { return "WsClient"; }

  WsClient& link() { return link_; }

 protected:
  void Update() override { link_.Update(); }
  void OnEnable() override { link_.SetEnabled(true); }
  void OnDisable() override { link_.SetEnabled(false); }

 private:
  WsClient link_;
};

}  // namespace xq
