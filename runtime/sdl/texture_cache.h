#pragma once
// The renderer's copies of the runtime's textures, made on first use and kept while they are
// drawn: keyed by the texture's revision, so a changed picture gets a new copy. The grey
// variant (luminance, alpha kept) is made only when something greyed out is drawn.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "runtime/sdl/sdl_handles.h"

namespace rt {
class Texture2D;
}

namespace rt::sdl {

class TextureCache {
 public:
  // Copies not drawn for this many frames are let go.
  static constexpr int64_t kIdleFrames = 120;

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  // nullptr for an empty texture or one the renderer cannot take.
  SDL_Texture* Get(const Texture2D& texture, bool grey);
  void EndFrame();

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TexturePtr colour, grey;
    int64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
  int64_t frame_ = 0;
};

}  // namespace rt::sdl
