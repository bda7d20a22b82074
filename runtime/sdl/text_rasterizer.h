#pragma once
// Lines of text drawn into textures, white on clear (the colour comes from the vertices that
// draw them), kept in a least-recently-used cache.
//
// Each code point is placed on its own at the advance the text measurer reports (no kerning
// across code points), in the face the fallback rule picks, with every face's baseline on the
// line's common baseline; so a line is exactly as wide as its layout said. Glyphs may be drawn
// at another pixel size than the layout's (a canvas scaled down draws them at the size they
// show at, so they stay sharp); the advances are then scaled by the pixels a layout unit
// spans.
//
// A line's texture rows cover every glyph's whole ink, also where a glyph reaches above the
// chain's ascent or below its descent (accents on capitals, descenders and dots below at small
// sizes). A long line is cut into pieces no wider than the renderer takes in one texture, each
// rasterised only when it is asked for, so that only the part on the screen costs anything.

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/sdl/font_library.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class TextRasterizer {
 public:
  // Horizontal positions count in texture pixels from the line's pen start, vertical ones from
  // the line's top (the chain's ascent above its baseline).
  struct Piece {
    size_t firstGlyph = 0, endGlyph = 0;
    int left = 0, width = 0;  // the texture's columns
    TexturePtr texture;       // made on first use
  };
  struct Line {
    float pixelsPerUnit = 1;  // texture pixels per layout unit
    int top = 0, height = 0;  // the textures' rows; top < 0 where ink reaches above the ascent
    int baseline = 0;
    // What the line is aligned by: its ink, widened to the pen start (end) when the line
    // begins (ends) with a code point that leaves no ink, such as a space.
    int boxLeft = 0, boxRight = 0;
    std::vector<Piece> pieces;

   private:
    friend class TextRasterizer;
    struct Glyph {
      FontLibrary::FaceId face;
      char32_t codePoint;
      int x;                       // the glyph's origin
      int minX, maxX, minY, maxY;  // its ink box about the origin, y upwards
    };
    std::vector<Glyph> glyphs;
    int glyphSize = 0;
  };

  // `budgetBytes`: the texture memory kept for lines no longer drawn. `maxPieceWidth`: the
  // widest texture to make (0: the renderer's limit, at most 4096).
  TextRasterizer(SDL_Renderer* renderer, FontLibrary& fonts, size_t budgetBytes = 32u << 20,
                 int maxPieceWidth = 0);
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The line for text laid out at `layoutSize`, with glyphs of `glyphSize` pixels spaced
  // `pixelsPerUnit` texture pixels per layout unit; nullptr for a line with no ink. Valid
  // until the next call of Get.
  Line* Get(const FontLibrary::Chain& chain, int layoutSize, int glyphSize, float pixelsPerUnit,
            std::string_view utf8);
  // A piece's texture, rasterised on first use; nullptr when it cannot be made. Older lines
  // may leave the cache to keep its budget.
  SDL_Texture* Texture(Line& line, size_t piece);

  size_t cachedLines() const { return entries_.size(); }
  size_t cachedBytes() const { return bytes_; }
  int maxPieceWidth() const { return maxPieceWidth_; }

 private:
  struct Key {
    const FontLibrary::Chain* chain;
    int layoutSize, glyphSize;
    long emWidth;  // layoutSize * pixelsPerUnit in 1/64 pixels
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

  Line Measure(const FontLibrary::Chain& chain, int layoutSize, int glyphSize, float pixelsPerUnit,
               std::string_view utf8);
  void Trim();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  size_t budget_;
  int maxPieceWidth_;
  size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace rt::sdl
