/*
 * Lets the client core and the advert module read and change VIP, advert-free and season state
 * without knowing the models that hold it. The small lookups at the top tolerate a missing client
 * or module and answer null or 0. The two functions for the login reply do not: they run in the
 * middle of a login, when the client and its models must exist.
 */
#include "app/model_links.h"

#include <optional>

#include "core/client/client.h"
#include "core/client/defines.h"
#include "core/player/player_module.h"
#include "platform/ads/ads_module.h"
#include "shop/payment/first_pay_model.h"
#include "shop/payment/vip_model.h"
#include "social/rank/season_module.h"

namespace xq {
namespace {

VipModel* Vip() {
  const Client* client = Client::Ins();
  return client ? client->VIP : nullptr;
}

PlayerModule* Player() {
  const Client* client = Client::Ins();
  return client ? client->Player : nullptr;
}

int64_t VipTime() {
  const VipModel* vip = Vip();
  return vip ? vip->GetCurTime() : 0;
}

int64_t AdFreeTime() {
  const PlayerModule* player = Player();
  return player ? player->RemoveAdv : 0;
}

}  // namespace

void InstallModelLinks() {
  // VIP counts only while time is left: 0 means no VIP.
  AdsModule::InstallPaidPlayerSources({[] { return VipTime() > 0; }, &AdFreeTime});
  Client::InstallAdFreeSources({&VipTime, &AdFreeTime, [] {
                                  // Takes one unit off the player's advert-free count, without a
                                  // check for zero here.
                                  if (PlayerModule* player = Player()) --player->RemoveAdv;
                                }});
  Defines::InstallSeasonRankLookup([](int score) -> std::optional<int> {
    const Client* client = Client::Ins();
    // An empty rank table gives no answer, so the score lookup runs only with data to search.
    if (!client || !client->Season || client->Season->RankDatas().empty()) return std::nullopt;
    return static_cast<int>(client->Season->GetRankDataByScore(score).RankType);
  });
}

void AddVipTimeHooks(PlayerHooks& hooks) {
  hooks.vipTime = &VipTime;
  hooks.setVipTime = [](int64_t seconds) {
    if (VipModel* vip = Vip()) vip->vo().SetTime(seconds);
  };
}

void ApplyLoginSeasons(const JObjectPtr& result) {
  // Needs a live client with its Season module.
  Client& client = *Client::Ins();
  client.TurnDownAdsTime();
  client.Season->SetSeason(result["lastSeason"]->OptInt(0), result["curSeason"]->OptInt(0));
}

void ApplyLoginPaidState(const JObjectPtr& result) {
  Client& client = *Client::Ins();
  client.VIP->vo().RewardInfo(result);
  client.FirstPay->vo().InitFromLogin(result);
}

}  // namespace xq
