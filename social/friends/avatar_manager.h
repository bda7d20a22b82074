#pragma once
// Avatars by value: a number picks a sprite of the atlas "Avatars" ("0" is the placeholder), a
// text is an http or https address of a picture, downloaded once and kept for the run.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/json/jtoken.h"

namespace rt {
class Image;
class Sprite;
}  // namespace rt

namespace xq {

class AvatarManager {
 public:
  AvatarManager() = delete;

  using OnAvatar = std::function<void(std::shared_ptr<rt::Sprite> picture)>;

  // The largest picture body taken from an address.
  static constexpr size_t kMaxBytes = 1 << 20;

  static inline std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>> keepAvatars;
  static inline std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>> cleanableAvatars;

  // Draws the placeholder at once, then the resolved avatar while the image still exists.
  static void SetAvatarForImage(rt::Image* image, const JTokenPtr& avatar, bool keep);
  // A built-in or cached avatar calls back at once, an address after its download (the
  // placeholder when that fails, which is not cached). Any other value is logged and never
  // calls back. `keep` files a downloaded picture among the kept ones.
  static void GetAvatar(const JTokenPtr& avatar, OnAvatar onDone, bool keep);
  // The cached picture of an address, the kept ones first; none when neither holds it.
  static std::shared_ptr<rt::Sprite> TryGetAvatar(const std::string& url);
  static void cleanAvatars();

  // The sprite of "Avatars" with that name; none when the atlas or the sprite is missing.
  static std::shared_ptr<rt::Sprite> BuiltIn(const std::string& name);
};

}  // namespace xq
