#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows from the top.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/asset.h"

namespace rt {

class Texture2D final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Texture;

  // `rgba` holds width * height * 4 bytes; anything else gives an empty 0 x 0 texture.
  Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // A PNG or JPEG file; nullptr when the bytes are not a picture.
  static std::shared_ptr<Texture2D> Decode(std::string name, const std::vector<uint8_t>& bytes);

  AssetKind kind() const override { return kKind; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Changes with every new picture, and no two pictures of the process share one: a drawing
  // backend keys its copies by it.
  uint64_t revision() const { return revision_; }

  // Replaces the picture with a decoded PNG or JPEG; false (and nothing changed) otherwise.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  // Replaces the picture; false (and nothing changed) when the size does not fit.
  bool SetPixels(int width, int height, std::vector<uint8_t> rgba);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

}  // namespace rt
