/*
 * Registers callbacks that the advert service, the advert module and the client run later. Those
 * that need the client or one of its modules look it up at the moment of the call, so installing
 * them needs no client yet.
 */
#include "app/ads_links.h"

#include <cstdint>
#include <utility>

#include "core/client/client.h"
#include "core/connection/connect_dialog.h"
#include "core/player/player_module.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "platform/notification/notification_module.h"

namespace xq {

void InstallAdsLinks() {
  AdService::InstallConnectDialog(
      [](AdService::Action action) { ConnectDialog::Show(std::move(action)); });
  // No VIP model answers yet: nobody counts as VIP until it installs its own answer.
  AdsModule::InstallPaidPlayerSources({[] { return false; },
                                       [] {
                                         // Without a client or a player the count reads 0.
                                         const Client* client = Client::Ins();
                                         return client && client->Player ? client->Player->RemoveAdv
                                                                         : int64_t{0};
                                       }});
  // A pause registers the notifications and a resume clears them again.
  Client::InstallPauseHook([](bool paused) {
    Client* client = Client::Ins();
    NotificationModule* notifications = client ? client->Notification : nullptr;
    if (!notifications) return;
    if (paused) {
      notifications->Register();
    } else {
      notifications->Clean();
    }
  });
}

}  // namespace xq
