/*
 * Turns disconnect events into one delayed look at the login state. isShowDisconnect absorbs
 * further events while a wait runs, and the state is read only when the wait ends.
 */
#include "core/connection/disconnect_watcher.h"

#include "core/client/client.h"
#include "core/connection/disconnect_dialog.h"
#include "core/connection/network_module.h"

namespace xq {

void DisconnectWatcher::Awake() {
  listener_ = NetworkModule::EvtDisconnect.Register(
      [this](const ClientEvent&, const EventArgs&) { OnDisconnect(); });
}

void DisconnectWatcher::OnDestroy() {
  // The listener captures this object, so it must not outlive it.
  NetworkModule::EvtDisconnect.Remove(listener_);
}

void DisconnectWatcher::OnDisconnect() {
  if (isShowDisconnect) return;
  isShowDisconnect = true;
  rt::Spawn(WaitAndShow(), this);
}

rt::Task<> DisconnectWatcher::WaitAndShow() {
  co_await rt::Delay(kWait, rt::TimeMode::Unscaled);
  // Reset before the tests, so each way out lets the next disconnect start a wait. Disconnects at
  // 0 s and 6 s give one look, at 10 s.
  isShowDisconnect = false;
  const Client* client = Client::Ins();
  if (!client || !client->Network || client->Network->IsLogin) co_return;
  const auto& loggedOut = NetworkModule::hooks().loggedOut;
  if (loggedOut && loggedOut()) co_return;
  DisconnectDialog::Show();
}

}  // namespace xq
