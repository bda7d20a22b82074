#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/json/jtoken.h"

namespace rt {
class Texture2D;
}

namespace xq {

class DownloadTexture;

enum class KavoAdType { Install = 1, View = 2 };

// One house advert as the advert service sends it, with its picture once loaded and the QR
// code of its link.
class KavoAdInfo : public std::enable_shared_from_this<KavoAdInfo> {
 public:
  // Throws JsonException when "id", "type" (1 or 2), "url" or "img" is missing or of
  // another kind. The picture's local copy goes under the data folder's "ADImages/<id>".
  explicit KavoAdInfo(const JObjectPtr& data);
  ~KavoAdInfo();
  KavoAdInfo(const KavoAdInfo&) = delete;
  KavoAdInfo& operator=(const KavoAdInfo&) = delete;

  // {"id", "type" (its number), "url", "img", "rewarded"}.
  JObjectPtr ToJson() const;

  // Claims the advert's reward: on success `IsRewarded` and `onDone` with the service's
  // "reward"; otherwise a tip with the error and `onDone(false)`.
  void GetReward(std::function<void(bool)> onDone);
  // Loads the picture once (the local copy, else a download that is kept); a failure is
  // logged and leaves no picture. `onDone` runs afterwards, or at once when nothing is to load.
  void LoadADTextureAysnc(std::function<void()> onDone);
  // With a picture loaded and a link: the link's QR code, black on white.
  void MergeQRCode();

  int32_t ID = 0;
  KavoAdType ADType = KavoAdType::Install;
  std::string ADUrl;
  std::string ImageUrl;
  bool IsRewarded = false;
  std::shared_ptr<rt::Texture2D> ADTexture;
  std::shared_ptr<rt::Texture2D> QRCodeTexture;
  std::filesystem::path texturePath;

 private:
  std::unique_ptr<DownloadTexture> download_;
};

}  // namespace xq
