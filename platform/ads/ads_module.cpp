/*
 * Passes advert requests to the client's NativeModule, holding back for paying players the kinds
 * that SkipsPaidPlayer guards, and runs the house adverts of TV builds beside them. Init installs
 * the hook that brings in banner requests from the framework's screens, and Ready creates the
 * KavoAds feed that the house-advert methods test for. The feed holds one current advert:
 * ShowKavoAd opens the dialog on it or fetches first, and CloseKavoAd asks for the next.
 */
#include "platform/ads/ads_module.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "framework/ui/widgets/banner_hook.h"
#include "platform/ads/kavo_ad_dialog.h"
#include "platform/ads/kavo_ad_info.h"
#include "platform/ads/kavo_ads.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/screen.h"

namespace xq {
namespace {

AdsModule::PaidPlayerSources& Sources() {
  static AdsModule::PaidPlayerSources sources;
  return sources;
}

// to_chars ignores the locale, so the decimal sign is a point in every language.
std::string FloatText(float value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

}  // namespace

void AdsModule::InstallPaidPlayerSources(PaidPlayerSources sources) {
  Sources() = std::move(sources);
}

// A source that is not installed counts as not paying; either one is enough.
bool AdsModule::SkipsPaidPlayer() {
  const PaidPlayerSources& sources = Sources();
  return (sources.isVip && sources.isVip()) || (sources.removeAdv && sources.removeAdv() > 0);
}

NativeModule& AdsModule::Native() {
  // There is no null check: a client with its native module must exist before a host call is made.
  return *Client::Ins()->Native;
}

AdsModule::AdsModule() = default;
AdsModule::~AdsModule() = default;

std::string_view AdsModule::ModuleName() const {
  return "AdsModule";
}

void AdsModule::Init(const JsonLiteDB&, std::function<void()> done) {
  // The client is looked up at each call instead of capturing `this`, so the hook does not tie
  // itself to one module object.
  BannerHook::Install([](const std::string& placement) {
    Client* client = Client::Ins();
    if (client && client->Ads) client->Ads->ShowBanner(placement);
  });
  done();
  Native().InitAds();
}

void AdsModule::Ready() {
  if (!IsTvBuild()) return;
  // The member has the same name as the type, hence the xq:: prefix.
  KavoAds = std::make_unique<xq::KavoAds>();
  KavoAds->Init();
}

void AdsModule::Destroy() {
  BannerHook::Install(nullptr);
  KavoAds.reset();
}

bool AdsModule::IsTvBuild() {
  const Client* client = Client::Ins();
  return client && client->Config && client->Config->TVMode;
}

// Gives a share of the advert, so a dialog showing it keeps it after the feed has moved on.
std::shared_ptr<xq::KavoAdInfo> AdsModule::KavoAdInfo() const {
  return KavoAds ? KavoAds->AdInfo : nullptr;
}

bool AdsModule::IsKavoAdReady() {
  return KavoAds && KavoAds->IsShow();
}

void AdsModule::ShowKavoAd(std::function<void(bool)> onReward) {
  if (!IsTvBuild() || !KavoAds) return;
  const std::shared_ptr<xq::KavoAdInfo> held = KavoAds->AdInfo;
  // An advert whose reward was already given is not opened again; a new one is fetched instead.
  if (held && !held->IsRewarded) {
    KavoAdDialog::Show(std::move(onReward));
    return;
  }
  WaitTip::Show(false);
  // The busy tip goes away on both outcomes. On success the dialog reads the new advert through
  // KavoAdInfo, not from the callback's argument.
  KavoAds->GetAd([onReward = std::move(onReward)](bool ok, const std::shared_ptr<xq::KavoAdInfo>&,
                                                  const std::string& error) {
    WaitTip::Hide();
    if (ok) {
      KavoAdDialog::Show(onReward);
      return;
    }
    CommonTip::Show(error);
    if (onReward) onReward(false);
  });
}

void AdsModule::CloseKavoAd() {
  // The dialog's OnUIClose comes here. No callback is passed, so the outcome goes unreported at
  // this point.
  if (IsTvBuild() && KavoAds) KavoAds->GetAd();
}

void AdsModule::ShowBanner(const std::string& placement, NativeCallback start,
                           NativeCallback finish) {
  // Returning here drops both callbacks: a caller waiting for `finish` hears nothing.
  if (SkipsPaidPlayer()) return;
  Native().ShowBannerAds(placement, std::move(start), std::move(finish));
}

void AdsModule::HideBanner() {
  Native().HideBannerAds();
}

void AdsModule::ShowInter(const std::string& placement, NativeCallback start,
                          NativeCallback finish) {
  if (SkipsPaidPlayer()) return;
  Native().ShowInterAds(placement, std::move(start), std::move(finish));
}

bool AdsModule::IsVideoReady(const std::string& placement) {
  return Native().IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(const std::string& placement, NativeCallback start,
                          NativeCallback finish) {
  Native().ShowVideoAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowNative(const rt::RectTransform* rect, const std::string& placement) {
  if (SkipsPaidPlayer()) return;
  if (!rect) {
    rt::Log::Error("[AdModule]:ShowNative Rect is NULL");
    return;
  }
  Native().ShowNativeAds(placement, GetCornerInfo(*rect));
}

void AdsModule::HideNative() {
  if (SkipsPaidPlayer()) return;
  Native().HideNativeAds();
}

void AdsModule::ShowFloat(const rt::RectTransform* rect, const std::string& placement) {
  if (SkipsPaidPlayer()) return;
  if (!rect) {
    rt::Log::Error("[AdModule]:ShowFloat Rect is NULL");
    return;
  }
  Native().ShowFloatAds(placement, GetCornerInfo(*rect));
}

void AdsModule::HideFloat() {
  Native().HideFloatAds();
}

void AdsModule::ShowBox(const rt::RectTransform* rect, const std::string& placement) {
  if (!rect) {
    rt::Log::Error("[AdModule]:ShowBox Rect is NULL");
    return;
  }
  Native().ShowBoxAds(placement, GetCornerInfo(*rect));
}

void AdsModule::HideBox() {
  Native().HideBoxAds();
}

// Setting IsRemoveAds alone does not tell the host; this call sends its present value.
void AdsModule::UpdateAdsConfig() {
  JObjectPtr info = JObject::New();
  info->Add("IsRemoveAds", IsRemoveAds);
  Native().UpdateAdsConfig(info);
}

std::string AdsModule::GetCornerInfo(const rt::RectTransform& rect) {
  // The canvases' world space is screen pixels from the lower-left corner.
  const std::array<rt::Vec2, 4> corners = rect.GetWorldCorners();
  const rt::Vec2 topLeft = corners[1], bottomRight = corners[3];
  const float width = static_cast<float>(rt::Screen::width());
  const float height = static_cast<float>(rt::Screen::height());
  // y is turned over because screen pixels count from the bottom. On a 1000 x 800 screen, corners
  // (250, 400) and (750, 300) give "0.25|0.5|0.5|0.125".
  return FloatText(topLeft.x / width) + "|" + FloatText(1 - topLeft.y / height) + "|" +
         FloatText((bottomRight.x - topLeft.x) / width) + "|" +
         FloatText((topLeft.y - bottomRight.y) / height);
}

}  // namespace xq
