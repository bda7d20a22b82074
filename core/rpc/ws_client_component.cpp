/*
 * Gives the link a real-time clock in milliseconds and mirrors its on/off switch onto the
 * component, skipping equal states so the two do not keep calling each other.
 */
#include "core/rpc/ws_client_component.h"

#include <cmath>

#include "runtime/core/time.h"

namespace xq {

WsClientComponent::WsClientComponent(IWebSocketFactory& factory)
    : link_(factory, [] { return std::llround(rt::Time::realtimeSinceStartup() * 1000); }) {
  link_.OnSwitched = [this](bool on) {
    if (enabled() != on) set_enabled(on);
  };
}

}  // namespace xq
