#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/native/native_delegate.h"

namespace rt {
class RectTransform;
}

namespace xq {

class KavoAdInfo;
class KavoAds;
class NativeModule;

// The facade over the host's advert functions. Banners, interstitials, native and float
// adverts are never asked for a VIP player or while advert-free time is left; rewarded videos
// and box adverts always are.
class AdsModule : public BaseModule {
 public:
  // Placements of interstitials; every other advert uses the empty placement.
  static constexpr const char* OnlineGameOver = "OnlineGameOver";
  static constexpr const char* LocalGameOver = "LocalGameOver";
  static constexpr const char* QuitFromBoard = "QuitFromBoard";

  // What the paying-player rule reads of the features above this layer; each answers false
  // (or no time) until installed.
  struct PaidPlayerSources {
    std::function<bool()> isVip;
    std::function<int64_t()> removeAdv;  // advert-free seconds left
  };
  static void InstallPaidPlayerSources(PaidPlayerSources sources);

  AdsModule();
  ~AdsModule() override;

  std::string_view ModuleName() const override;
  // Done at once; then the host starts its advert networks. Banner requests of the framework's
  // screens come here from now on.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  // In TV builds: the house-advert feed, and its first advert.
  void Ready() override;
  void Destroy() override;

  void ShowBanner(const std::string& placement, NativeCallback start = {},
                  NativeCallback finish = {});
  void HideBanner();
  void ShowInter(const std::string& placement, NativeCallback start, NativeCallback finish);
  bool IsVideoReady(const std::string& placement);
  void ShowVideo(const std::string& placement, NativeCallback start, NativeCallback finish);
  // The element's place goes with the request; a null element is logged and asks nothing.
  void ShowNative(const rt::RectTransform* rect, const std::string& placement);
  void HideNative();
  void ShowFloat(const rt::RectTransform* rect, const std::string& placement);
  void HideFloat();
  void ShowBox(const rt::RectTransform* rect, const std::string& placement);
  void HideBox();
  void UpdateAdsConfig();

  // "x|y|w|h" of the element in fractions of the screen, x from the left and y from the top,
  // each the shortest text that reads back as the same float.
  static std::string GetCornerInfo(const rt::RectTransform& rect);

  // House adverts, in TV builds only. The current advert (none until one was fetched).
  std::shared_ptr<xq::KavoAdInfo> KavoAdInfo() const;
  // Outside the configuration's quiet window.
  bool IsKavoAdReady();
  // Opens the house-advert dialog with the held advert when its reward is still to claim,
  // else fetches one first (a failure shows its tip and gives `onReward(false)`). Outside TV
  // builds nothing happens and `onReward` does not run.
  void ShowKavoAd(std::function<void(bool)> onReward);
  // Fetches the next advert (TV builds).
  void CloseKavoAd();

  bool IsRemoveAds = false;
  std::unique_ptr<xq::KavoAds> KavoAds;

 private:
  // A VIP player or advert-free time left: the rule's adverts are skipped silently.
  static bool SkipsPaidPlayer();
  static NativeModule& Native();
  static bool IsTvBuild();
};

}  // namespace xq
