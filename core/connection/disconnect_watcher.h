#pragma once
// Shows the disconnect dialog when the connection has stayed down for kWait seconds after a
// disconnect, unless the player has logged in again or logged out meanwhile. The root screen
// holds it from its start.

#include "core/client/client_event.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/core/task.h"

namespace xq {

class DisconnectWatcher final : public rt::Script {
  RT_COMPONENT(DisconnectWatcher, rt::Script)

 public:
  static constexpr double kWait = 10;

  // A wait is running.
  bool isShowDisconnect = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDisconnect();
  rt::Task<> WaitAndShow();

  ListenerHandle listener_ = 0;
};

}  // namespace xq
