/*
 * Turns the bytes behind a URL into a decoded texture. Load takes them from the cache file and
 * LoadAsync from the resource loader; both hand them to Store, which checks the size in the
 * header, decodes, and sets Pic or logs the reason. Pic doubles as the loaded flag: once it is set
 * later loads do nothing, while a failed load leaves it null and can be tried again.
 */
#include "framework/ui/adapt/download_texture.h"

#include <vector>

#include "framework/update/uresources.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/texture.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

// Reads the most significant byte first, so 0x04 0x38 gives 1080. Bounds are not checked here: the
// caller makes sure at + bytes lies inside b.
uint32_t BigEndian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + size_t(i)]);
  return v;
}

std::optional<std::pair<int, int>> JpegSize(std::string_view b) {
  size_t at = 2;
  // Nine bytes reach from the marker through the width of a frame segment: marker 2, length 2,
  // precision 1, height 2, width 2.
  while (at + 9 <= b.size()) {
    if (static_cast<uint8_t>(b[at]) != 0xFF) return std::nullopt;
    const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const uint32_t length = BigEndian(b, at + 2, 2);
    // C4, C8 and CC lie in this range but are not frame headers, so they hold no size.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      return std::pair{static_cast<int>(BigEndian(b, at + 7, 2)),
                       static_cast<int>(BigEndian(b, at + 5, 2))};
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker: length 16 at offset 2 puts the next
    // marker at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> PictureSize(std::string_view b) {
  constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") {
    return std::pair{static_cast<int>(BigEndian(b, 16, 4)), static_cast<int>(BigEndian(b, 20, 4))};
  }
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8) {
    return JpegSize(b);
  }
  return std::nullopt;
}

DownloadTexture::DownloadTexture(std::filesystem::path dir, std::string url)
    : URL(std::move(url)), Dir(std::move(dir)), alive_(std::make_shared<bool>(true)) {}

DownloadTexture::~DownloadTexture() = default;

void DownloadTexture::Load() {
  if (Pic || URL.empty()) return;
  const auto bytes = rt::ReadFileBytes(UResources::AssetCachePath(Dir, URL));
  if (bytes) Store(std::nullopt, std::string(bytes->begin(), bytes->end()), false);
}

void DownloadTexture::LoadAsync(std::function<void()> onDone) {
  if (Pic || URL.empty()) {
    if (onDone) onDone();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  UResources::LoadAssetAsync(
      Dir, URL,
      [this, alive, onDone = std::move(onDone)](const std::optional<std::string>& error,
                                                const std::string& bytes) {
        // The weak pointer expires with this object, so it is tested before any member is touched.
        if (alive.expired()) return;
        Store(error, bytes, true);
        if (onDone) onDone();
      });
}

void DownloadTexture::Store(const std::optional<std::string>& error, const std::string& bytes,
                            bool save) {
  std::string why = error.value_or("");
  if (why.empty()) {
    const auto size = PictureSize(bytes);
    if (!size) {
      why = "not a PNG or JPEG picture";
    } else if (size->first > kMaxSide || size->second > kMaxSide || size->first <= 0 ||
               size->second <= 0) {
      why = "picture of " + std::to_string(size->first) + " x " + std::to_string(size->second) +
            " is larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
    } else if (auto pic =
                   rt::Texture2D::Decode(URL, std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
      Pic = std::move(pic);
      // Saved only after decoding, so bytes that are no usable picture are not cached from here.
      if (save) UResources::SaveAsset(Dir, URL, bytes);
      return;
    } else {
      why = "the picture does not decode";
    }
  }
  rt::Log::Error(URL);
  rt::Log::Error("Download Texture Fail! Error:" + why);
}

}  // namespace xq
