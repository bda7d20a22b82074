/*
 * Turns an avatar value into a sprite: a whole number names a sprite of the atlas, a web address
 * goes through the two static caches and then a download. A downloaded body has to pass the size
 * check and decode before it is cached under its address. The image setter builds on the same
 * lookup and only adds the placeholder and a guarded reference to the image.
 */
#include "social/friends/avatar_manager.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/http/http_manager.h"
#include "framework/ui/adapt/download_texture.h"
#include "framework/update/uresources.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/log.h"
#include "runtime/core/ref.h"
#include "runtime/ui/image.h"

namespace xq {
namespace {

constexpr const char* kPlaceholder = "0";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Only web addresses: a file or any other scheme would read the device's own data.
bool IsWebAddress(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// 3 and 3.0 both give 3, while 3.5 gives none and so ends up as an unsupported value in GetAvatar.
std::optional<int64_t> WholeNumber(const JTokenPtr& avatar) {
  if (!avatar || !avatar->IsNumber()) return std::nullopt;
  const double value = avatar->AsDouble();
  if (std::trunc(value) != value) return std::nullopt;
  return avatar->GetLong();
}

// The picture of a downloaded body, or none (with the reason logged) when it is not a PNG or
// JPEG within the size rule or does not decode.
std::shared_ptr<rt::Sprite> Decode(const std::string& url, const std::string& body) {
  const auto size = PictureSize(body);
  std::string why;
  if (!size) {
    why = "not a PNG or JPEG picture";
  } else if (size->first <= 0 || size->second <= 0 || size->first > DownloadTexture::kMaxSide ||
             size->second > DownloadTexture::kMaxSide) {
    why = "picture of " + std::to_string(size->first) + " x " + std::to_string(size->second);
  } else if (auto texture =
                 rt::Texture2D::Decode(url, std::vector<uint8_t>(body.begin(), body.end()))) {
    return rt::Sprite::Whole(std::move(texture));
  } else {
    why = "the picture does not decode";
  }
  rt::Log::Error("avatar " + url + " refused: " + why);
  return nullptr;
}

void Download(const std::string& url, AvatarManager::OnAvatar onDone, bool keep) {
  HttpLimits limits;
  limits.maxReceivedBytes = AvatarManager::kMaxBytes;
  limits.maxBodyBytes = AvatarManager::kMaxBytes;
  HttpManager::Ins().Get(
      url,
      [url, keep, onDone = std::move(onDone)](const std::optional<std::string>& error,
                                              const HttpTransfer& www) {
        std::shared_ptr<rt::Sprite> picture;
        if (error && !error->empty()) {
          rt::Log::Error("avatar " + url + " failed: " + *error);
        } else {
          picture = Decode(url, www.Body());
        }
        // Only a decoded picture is stored, so an address that failed is downloaded again the next
        // time it is asked for.
        if (picture) {
          (keep ? AvatarManager::keepAvatars : AvatarManager::cleanableAvatars)[url] = picture;
        }
        onDone(picture ? picture : AvatarManager::BuiltIn(kPlaceholder));
      },
      {}, 0, limits);
}

}  // namespace

std::shared_ptr<rt::Sprite> AvatarManager::BuiltIn(const std::string& name) {
  const auto atlas = UResources::Load<rt::SpriteAtlas>("Avatars");
  return atlas ? atlas->GetSprite(name) : nullptr;
}

void AvatarManager::SetAvatarForImage(rt::Image* image, const JTokenPtr& avatar, bool keep) {
  if (!image) return;
  // Set before the lookup because a download answers later and an unsupported value never answers,
  // in which case the placeholder stays.
  image->sprite = BuiltIn(kPlaceholder);
  // The callback may outlive the image, so it holds this reference, which tests false once the
  // image is gone, instead of the raw pointer.
  rt::Ref<rt::Image> target = image;
  GetAvatar(
      avatar,
      [target](std::shared_ptr<rt::Sprite> picture) {
        if (target) target->sprite = std::move(picture);
      },
      keep);
}

void AvatarManager::GetAvatar(const JTokenPtr& avatar, OnAvatar onDone, bool keep) {
  // The number becomes the sprite's name, so 7 asks for "7"; `onDone` gets none when the atlas has
  // no such sprite.
  if (const std::optional<int64_t> number = WholeNumber(avatar)) {
    onDone(BuiltIn(std::to_string(*number)));
    return;
  }
  if (avatar && avatar->IsString() && IsWebAddress(avatar->AsString())) {
    const std::string url = avatar->AsString();
    // `keep` matters only for a new download: a picture found here stays in the map that already
    // holds it.
    if (auto cached = TryGetAvatar(url)) return onDone(std::move(cached));
    Download(url, std::move(onDone), keep);
    return;
  }
  rt::Log::Error("参数只能是整数或url:" + (avatar ? avatar->ToString() : std::string("null")));
}

std::shared_ptr<rt::Sprite> AvatarManager::TryGetAvatar(const std::string& url) {
  for (const auto* cache : {&keepAvatars, &cleanableAvatars}) {
    const auto found = cache->find(url);
    if (found != cache->end()) return found->second;
  }
  return nullptr;
}

// Leaves the kept avatars alone. Sprites are shared, so one still held elsewhere outlives its
// cache entry, and its address is downloaded again on the next request.
void AvatarManager::cleanAvatars() {
  cleanableAvatars.clear();
}

}  // namespace xq
