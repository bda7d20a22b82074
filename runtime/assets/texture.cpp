/*
 * Decodes PNG and JPEG bytes and keeps size, pixels and revision in step. The constructor, Decode
 * and LoadImage all end in SetPixels, which alone changes them, and only after the size check.
 */
#include "runtime/assets/texture.h"

#include <stb/stb_image.h>

#include <atomic>

namespace rt {
namespace {

// A 2 x 3 picture needs exactly 24 bytes; 0 x 0 with no bytes fits too.
bool SizeFits(int width, int height, std::size_t bytes) {
  return width >= 0 && height >= 0 &&
         bytes == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name)) {
  SetPixels(width, height, std::move(rgba));
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string name, const std::vector<uint8_t>& bytes) {
  auto texture = std::make_shared<Texture2D>(std::move(name), 0, 0, std::vector<uint8_t>{});
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file has, so the buffer holds w * h * 4
  // bytes.
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return false;
  std::vector<uint8_t> rgba(data,
                            data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return SetPixels(w, h, std::move(rgba));
}

bool Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (!SizeFits(width, height, rgba.size())) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // Shared by all textures and atomic, so pictures set on different threads still get different
  // numbers. The first is 1; 0 marks a texture whose pixels were refused.
  static std::atomic<uint64_t> pictures{0};
  revision_ = ++pictures;
  return true;
}

}  // namespace rt
