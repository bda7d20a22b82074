#pragma once
// Lines of text drawn into textures, white on clear (the colour comes from the vertices that
// draw them), one texture per line kept in a least-recently-used cache.
//
// Each code point is placed on its own at the advance the text measurer reports (no kerning
// across code points), in the face the fallback rule picks, with every face's baseline on the
// line's common baseline; so a line is exactly as wide as its layout said. Glyphs may be drawn
// at another pixel size than the layout's (a canvas scaled down draws them at the size they
// show at, so they stay sharp); the advances are then scaled by the same ratio.

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/sdl/font_library.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class TextRasterizer {
 public:
  struct Line {
    TexturePtr texture;
    int width = 0, height = 0;
    int penX = 0;      // where the first advance starts, from the texture's left edge
    int baseline = 0;  // from the texture's top
  };

  // `budgetBytes`: the texture memory kept for lines no longer drawn.
  TextRasterizer(SDL_Renderer* renderer, FontLibrary& fonts, size_t budgetBytes = 32u << 20);
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The line's texture for text laid out at `layoutSize` with glyphs drawn at `glyphSize`
  // pixels, made on first use; nullptr for a line with nothing to draw. Valid until the next
  // call.
  const Line* Get(const FontLibrary::Chain& chain, int layoutSize, int glyphSize,
                  std::string_view utf8);

  size_t cachedLines() const { return entries_.size(); }
  size_t cachedBytes() const { return bytes_; }

 private:
  struct Key {
    const FontLibrary::Chain* chain;
    int layoutSize, glyphSize;
    std::string text;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    Line line;
  };

  Line Draw(const FontLibrary::Chain& chain, int layoutSize, int glyphSize, std::string_view utf8);
  void Trim();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  size_t budget_;
  size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace rt::sdl
