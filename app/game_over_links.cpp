/*
 * Supplies the game-over dialogs with a video check, a video player and a coin grant, each looking
 * up its module when called.
 */
#include "app/game_over_links.h"

#include <utility>

#include "core/client/client.h"
#include "core/client/services.h"
#include "core/player/player_module.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "table/online/game_over_links.h"

namespace xq {

void InstallGameOverLinks() {
  GameOverServices::VideoReady = [] {
    const Client* client = Client::Ins();
    return client && client->Ads && client->Ads->IsVideoReady("");
  };
  GameOverServices::ShowVideo = [](std::function<void()> watched) {
    // Without an advert service nothing is shown and the callback is not run.
    if (AdService* ads = Services::Ad<AdService>()) ads->ShowVideo(true, std::move(watched));
  };
  GameOverServices::GrantAdCoins = [](int amount, std::function<void(bool)> onDone) {
    Client* client = Client::Ins();
    // The caller gets false when there is no player to credit; onDone may be empty.
    if (client && client->Player)
      client->Player->GetAdCoinReward(amount, false, std::move(onDone));
    else if (onDone)
      onDone(false);
  };
}

}  // namespace xq
