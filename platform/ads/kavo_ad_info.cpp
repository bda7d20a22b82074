/*
 * Turns one advert object from the service into typed fields, loads its picture and claims its
 * reward. The constructor converts the fields up front, so later calls work on checked values.
 * Loading the picture fills ADTexture and then the QR code made from ADUrl. Both asynchronous
 * calls take shared_from_this(), so the advert must already be owned by a shared_ptr when they are
 * made.
 */
#include "platform/ads/kavo_ad_info.h"

#include <utility>

#include "framework/json/json_exception.h"
#include "framework/ui/adapt/download_texture.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/util/qr_generator.h"
#include "platform/ads/kavo_ads.h"
#include "runtime/assets/texture.h"
#include "runtime/core/application.h"

namespace xq {
namespace {

// The range check comes before the cast because static_cast would accept other numbers too: 1
// gives Install, 2 gives View, and 3 throws before the advert exists.
KavoAdType TypeOf(const JTokenPtr& type) {
  const int32_t value = type->AsInt();
  if (value != static_cast<int32_t>(KavoAdType::Install) &&
      value != static_cast<int32_t>(KavoAdType::View))
    throw JsonException("KavoAdInfo: unknown advert type " + std::to_string(value));
  return static_cast<KavoAdType>(value);
}

}  // namespace

// Members are initialized in declaration order, so ID must stay declared above texturePath, which
// is built from it: id 7 gives a path ending in "ADImages/7".
KavoAdInfo::KavoAdInfo(const JObjectPtr& data)
    : ID(data["id"]->AsInt()),
      ADType(TypeOf(data["type"])),
      ADUrl(data["url"]->AsString()),
      ImageUrl(data["img"]->AsString()),
      IsRewarded(data["rewarded"]->OptBool(false)),
      // Named by the integer id, so the copy stays under "ADImages/" whatever the service sends.
      texturePath(std::filesystem::path(rt::Application::persistentDataPath()) / "ADImages" /
                  std::to_string(ID)) {}

// Defined here, where DownloadTexture is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
KavoAdInfo::~KavoAdInfo() = default;

JObjectPtr KavoAdInfo::ToJson() const {
  const JObjectPtr json = JObject::New();
  json->Add("id", ID);
  json->Add("type", static_cast<int32_t>(ADType));
  json->Add("url", ADUrl);
  json->Add("img", ImageUrl);
  json->Add("rewarded", IsRewarded);
  return json;
}

void KavoAdInfo::GetReward(std::function<void(bool)> onDone) {
  HttpForm form = KavoAds::IdentityForm();
  form.AddField("adv_id", std::to_string(ID));
  KavoAds::RequestAPI(form, "/api/Adv/get_adv_reward",
                      [self = shared_from_this(), onDone = std::move(onDone)](
                          bool ok, const JTokenPtr& data, const std::string& error) {
                        if (!ok) {
                          CommonTip::Show(error);
                          if (onDone) onDone(false);
                          return;
                        }
                        // Set for a successful reply even when its "reward" is false; that flag
                        // only decides what `onDone` receives.
                        self->IsRewarded = true;
                        const JObjectPtr result = data->GetObject();
                        const bool reward = result && result["reward"]->OptBool(false);
                        if (onDone) onDone(reward);
                      });
}

void KavoAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
  if (ADTexture || ImageUrl.empty()) {
    if (onDone) onDone();
    return;
  }
  // Kept as a member because the completion callback reads `Pic` from it; after a failure
  // ADTexture is still empty, so a later call reuses the same object.
  if (!download_) download_ = std::make_unique<DownloadTexture>(texturePath, ImageUrl);
  download_->LoadAsync([self = shared_from_this(), onDone = std::move(onDone)] {
    // The download logs its own failure ("Download Texture Fail! Error:") and keeps nothing.
    if (self->download_->Pic) {
      self->ADTexture = self->download_->Pic;
      self->MergeQRCode();
    }
    if (onDone) onDone();
  });
}

void KavoAdInfo::MergeQRCode() {
  if (ADUrl.empty() || !ADTexture) return;
  QRCodeTexture = QRGenerator::EncodeString(ADUrl);
}

}  // namespace xq
