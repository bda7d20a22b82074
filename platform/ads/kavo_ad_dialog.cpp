/*
 * Shows the advert that AdsModule holds and lets the player claim its reward. Show opens the
 * screen, OnUIShowArgs takes the advert and loads its pictures, and OnUIClose lets go of it and
 * asks the module for the next. Loading and claiming end in callbacks that may come after the
 * dialog is gone, so each checks for it before touching it.
 */
#include "platform/ads/kavo_ad_dialog.h"

#include <utility>

#include "core/client/client.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/ads/ads_module.h"
#include "platform/ads/kavo_ad_info.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/raw_image.h"

namespace xq {
namespace {

AdsModule* Ads() {
  Client* client = Client::Ins();
  return client ? client->Ads : nullptr;
}

}  // namespace

const std::vector<std::string> KavoAdDialog::UINames = {"UI/AlphaBGBlock", "UI/KavoAdDialog"};

void KavoAdDialog::Show(std::function<void(bool)> onReward) {
  AdsModule* ads = Ads();
  if (!ads || !ads->KavoAdInfo()) return;
  if (ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("KavoAdDialog")) {
    menu->Overlay(UINames, rt::MakeArgs(std::move(onReward)));
  }
}

void KavoAdDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("img", img);
  f("QRCode", QRCode);
  f("btnBack", btnBack);
  f("goInstall", goInstall);
  f("goView", goView);
  f("goLoading", goLoading);
}

void KavoAdDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnRewardClick", &KavoAdDialog::OnRewardClick);
  m.Add("OnBackClick", &KavoAdDialog::OnBackClick);
}

void KavoAdDialog::OnUIShowArgs(std::function<void(bool)> reward) {
  onReward = std::move(reward);
  AdsModule* ads = Ads();
  info = ads ? ads->KavoAdInfo() : nullptr;
  img->gameObject()->SetActive(false);
  QRCode->gameObject()->SetActive(false);
  goInstall->SetActive(info && info->ADType == KavoAdType::Install);
  goView->SetActive(info && info->ADType == KavoAdType::View);
  btnBack->SetActive(false);
  goLoading->SetActive(true);
  // Does not wait for the picture, so the player can leave even if loading never ends.
  Invoke([this] { btnBack->SetActive(true); }, kBackDelay);
  if (!info) return;
  const rt::Ref<KavoAdDialog> self(this);
  info->LoadADTextureAysnc([self, shown = info] {
    // The answer may come after a close, which clears `info`, or after a later show with another
    // advert; either way it is dropped.
    if (!self || self->info != shown) return;
    self->goLoading->SetActive(false);
    if (shown->ADTexture) {
      self->img->texture = shown->ADTexture;
      self->img->gameObject()->SetActive(true);
    }
    if (shown->QRCodeTexture) {
      self->QRCode->texture = shown->QRCodeTexture;
      self->QRCode->gameObject()->SetActive(true);
    }
  });
}

void KavoAdDialog::OnUIClose() {
  // Otherwise a pending timer could bring up the back button too early in a later show.
  CancelInvoke();
  info.reset();
  onReward = nullptr;
  if (AdsModule* ads = Ads()) ads->CloseKavoAd();
  UIBehaviour::OnUIClose();
}

void KavoAdDialog::OnRewardClick() {
  if (!info) return;
  if (info->IsRewarded) {
    CommonTip::Show(LocalizedUtil::t("奖励已经领取过啦"));
    return;
  }
  // `done` is a copy because closing clears onReward. The result is reported even if the dialog is
  // gone, so it does not depend on `self`.
  info->GetReward([self = rt::Ref<KavoAdDialog>(this), done = onReward](bool rewarded) {
    if (rewarded && self) Close();
    if (done) done(rewarded);
  });
}

void KavoAdDialog::OnBackClick() {
  Close();
}

void KavoAdDialog::Close() {
  // Back acts on the menu's stack, not on this dialog, which is why OnRewardClick calls this only
  // while the dialog exists.
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

}  // namespace xq
