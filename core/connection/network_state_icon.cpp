/*
 * Turns the link's open flag and ping into a state number and activates the icon at that index.
 * Enabling draws at once and then starts a repeating timer on unscaled time; disabling cancels it.
 */
#include "core/connection/network_state_icon.h"

#include <cstddef>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/rpc/ws_client.h"
#include "runtime/core/fields.h"

namespace xq {

int NetworkStateIcon::StateOf(bool open, int64_t ping) {
  // A negative ping gives 0 even while the socket is open.
  if (!open || ping < 0) return 0;
  if (ping > 1000) return 1;
  if (ping > 500) return 2;
  return 3;
}

void NetworkStateIcon::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("icons", icons);
}

void NetworkStateIcon::OnEnable() {
  Refresh();
  timer_ = InvokeRepeating([this] { Refresh(); }, kInterval, kInterval, rt::TimeMode::Unscaled);
}

void NetworkStateIcon::OnDisable() {
  CancelInvoke(timer_);
}

void NetworkStateIcon::Refresh() {
  const Client* client = Client::Ins();
  const WsClient* link = client && client->Network ? client->Network->Ws : nullptr;
  const int state = link ? StateOf(link->IsConnected(), link->Ping()) : 0;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    // An empty slot is skipped but keeps its index.
    if (icons[i]) icons[i]->SetActive(static_cast<int>(i) == state);
  }
}

}  // namespace xq
