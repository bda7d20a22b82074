#pragma once
// The base of loaded assets (pictures, sprites, fonts, clips, templates...). Assets are
// immutable once loaded and shared: fields hold them as std::shared_ptr<T>.

#include <string>
#include <string_view>

namespace rt {

// How an asset is written in data: "Atlas:sprite" for sprites, "<prefix>:Path" for the rest
// (the prefixes are AssetKindName's). Scenes are looked up like assets but never held.
enum class AssetKind { Text, Texture, Sprite, Atlas, Font, AudioClip, Material, Template, Scene };

std::string_view AssetKindName(AssetKind kind);

class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The logical path it was loaded from (or the name it was made with).
  const std::string& name() const { return name_; }
  virtual AssetKind kind() const = 0;

 private:
  std::string name_;
};

}  // namespace rt
