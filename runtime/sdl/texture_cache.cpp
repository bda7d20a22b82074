/*
 * Uploads a texture's pixels when they are first asked for and returns the stored copy afterwards.
 * Get stamps the entry with the current frame and fills its colour or grey slot; EndFrame moves
 * the frame count on and drops entries by that stamp, so it belongs after each frame's drawing.
 * Both slots share one stamp, so drawing either keeps both.
 */
#include "runtime/sdl/texture_cache.h"

#include <vector>

#include "runtime/assets/texture.h"

namespace rt::sdl {
namespace {

TexturePtr Upload(SDL_Renderer* renderer, int width, int height, const std::vector<uint8_t>& rgba) {
  TexturePtr t(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!t) return t;
  SDL_UpdateTexture(t.get(), nullptr, rgba.data(), width * 4);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  return t;
}

std::vector<uint8_t> Greyed(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out(rgba.size());
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // The weights add up to 1000 and the 500 rounds to nearest: pure red, 255, becomes 76.
    const auto y = uint8_t((299 * rgba[i] + 587 * rgba[i + 1] + 114 * rgba[i + 2] + 500) / 1000);
    out[i] = out[i + 1] = out[i + 2] = y;
    out[i + 3] = rgba[i + 3];
  }
  return out;
}

}  // namespace

SDL_Texture* TextureCache::Get(const Texture2D& texture, bool grey) {
  if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
  Entry& e = entries_[texture.revision()];
  e.lastUsed = frame_;
  TexturePtr& slot = grey ? e.grey : e.colour;
  // A failed upload leaves the slot empty, so the next Get tries again.
  if (!slot) {
    slot = Upload(renderer_, texture.width(), texture.height(),
                  grey ? Greyed(texture.pixels()) : texture.pixels());
  }
  return slot.get();
}

void TextureCache::EndFrame() {
  ++frame_;
  // An entry last used in frame 10 is still there at frame 130 and goes at 131.
  std::erase_if(entries_,
                [this](const auto& kv) { return frame_ - kv.second.lastUsed > kIdleFrames; });
}

}  // namespace rt::sdl
