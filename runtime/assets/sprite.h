#pragma once
// Sprites (a rectangle of a texture, with a pivot and a nine-slice border) and sprite atlases.
//
// Atlas file (.atlas.json), rectangles in pixels of the image with the origin at its top left,
// the image next to the atlas file:
//   {"image": "Menu.png",
//    "sprites": {"Button_Close": {"rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                                 "border": [left, bottom, right, top]}}}

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/asset.h"
#include "runtime/assets/texture.h"
#include "runtime/core/math.h"

namespace rt {

class Resources;

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

class Sprite final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sprite;

  Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
         SpriteBorder border = {});
  // The whole texture, pivot in the middle.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture2D> texture);

  AssetKind kind() const override { return kKind; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  SpriteBorder border() const { return border_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vec2 pivot_;
  SpriteBorder border_;
};

class SpriteAtlas final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Atlas;

  SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture,
              std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites)
      : Asset(std::move(name)), texture_(std::move(texture)), sprites_(std::move(sprites)) {}
  // Parses an atlas file whose logical path is `name`; its image is looked up in `resources`
  // next to it. nullptr, with the reason in *error, when either cannot be read.
  static std::shared_ptr<SpriteAtlas> Parse(std::string name, std::string_view json,
                                            Resources& resources, std::string* error);

  AssetKind kind() const override { return kKind; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // nullptr for an unknown name.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace rt
