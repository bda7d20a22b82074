/*
 * Offers three ways on for a player short of coins. The mode arrives as a number through the show
 * arguments and is kept for the primary field button, which joins a desk directly; the video
 * button pays through PlayerModule and the shop button goes through PlayerHooks.
 */
#include "table/online/coin_not_enough_dialog.h"

#include <string>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/services.h"
#include "core/client/system_module.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "table/online/online_select_board.h"
#include "table/online/panels/current_field.h"

namespace xq {

void CoinNotEnoughDialog::Show(OnlineGameMode mode) {
  if (ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate))
    stack->Overlay({"UI/AlphaBGBlock", kTemplate}, rt::MakeArgs(static_cast<int>(mode)));
}

void CoinNotEnoughDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("coinLabel", coinLabel);
  f("goAd", goAd, rt::Optional);
}

void CoinNotEnoughDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnToShopClick", &CoinNotEnoughDialog::OnToShopClick);
  m.Add("OnWatchADClick", &CoinNotEnoughDialog::OnWatchADClick);
  m.Add("OnPrimaryFieldClick", &CoinNotEnoughDialog::OnPrimaryFieldClick);
}

namespace {

// Feeds both the label and the payout, so the two agree; 0 without a config.
int AdCoin() {
  const Client* client = Client::Ins();
  return client && client->Config ? client->Config->NewAdRewardCoin : 0;
}

}  // namespace

void CoinNotEnoughDialog::OnUIShowArgs(int mode) {
  _mode = static_cast<OnlineGameMode>(mode);
  if (rt::Text* label = coinLabel.get()) label->set_text(std::to_string(AdCoin()));
  Client* client = Client::Ins();
  // The video offer is hidden unless a config is present and supports it.
  if (goAd) goAd->SetActive(client && client->Config && client->Config->SupportIAA);
  if (client && client->Ads) client->Ads->ShowBanner("");
}

void CoinNotEnoughDialog::OnWatchADClick() {
  AdService* ads = Services::Ad<AdService>();
  if (!ads) return;
  // The amount is fixed at the click. Neither callback captures the dialog, so both can run after
  // it is gone.
  ads->ShowVideo(
      true,
      [amount = AdCoin()] {
        if (Client* client = Client::Ins(); client && client->Player)
          client->Player->GetAdCoinReward(amount, true, nullptr);
      },
      [] {
        if (ZUI::ModMenu* stack = ZUI::ModMenu::Ins) stack->Back(true);
      });
}

void CoinNotEnoughDialog::OnToShopClick() {
  if (ZUI::ModMenu* stack = ZUI::ModMenu::Ins) stack->Back(true);
  PlayerHooks::ShowMall(2, 0);
}

void CoinNotEnoughDialog::OnPrimaryFieldClick() {
  CurrentField::Index = 0;
  const Client* client = Client::Ins();
  // The conditional makes a temporary vector, and binding it to a const reference keeps it alive
  // to the end of the method. An empty list joins with a reward of 0.
  const auto& rewards =
      client && client->System ? client->System->ModeEnterReward : std::vector<int>{};
  OnlineSelectBoard::JoinInDesk(_mode, rewards.empty() ? 0 : rewards.front(), 0);
  if (ZUI::ModMenu* stack = ZUI::ModMenu::Ins) stack->Back(true);
}

}  // namespace xq
