/*
 * Shows an advert over a screen element after a delay and hides it when the element is disabled.
 * Start finds the rectangle and schedules the show; OnDisable cancels a show still pending, then
 * hides the kind that `type` selects.
 */
#include "platform/ads/show_float_native_ads.h"

#include "core/client/client.h"
#include "platform/ads/ads_module.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"

namespace xq {
namespace {

AdsModule* Ads() {
  Client* client = Client::Ins();
  return client ? client->Ads : nullptr;
}

}  // namespace

void ShowFloatNativeAds::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("waitTime", waitTime);
  // "type" names the component in a template.
  f("adsType", type, {"FloatAds", "NativeAds", "Other"});
}

void ShowFloatNativeAds::Start() {
  rect = gameObject()->GetComponent<rt::RectTransform>();
  if (!rect) return;
  Invoke(
      [this] {
        AdsModule* ads = Ads();
        if (!ads) return;
        // `type` is read when the delay ends, not when it is scheduled; Other matches neither
        // line, so nothing is shown.
        if (type == NativeAdsType::NativeAds) ads->ShowNative(rect.get(), "");
        if (type == NativeAdsType::FloatAds) ads->ShowFloat(rect.get(), "");
      },
      waitTime);
}

void ShowFloatNativeAds::OnDisable() {
  CancelInvoke();  // an element hidden before its wait ends shows no advert later
  AdsModule* ads = Ads();
  // `rect` is empty when Start has not run or found no rectangle, and then no show was scheduled.
  if (!rect || !ads) return;
  if (type == NativeAdsType::NativeAds) ads->HideNative();
  if (type == NativeAdsType::FloatAds) ads->HideFloat();
}

}  // namespace xq
