#include "runtime/sdl/text_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "framework/json/utf8.h"

namespace rt::sdl {
namespace {

struct PlacedGlyph {
  SurfacePtr surface;  // ARGB8888, the face's full height, top at the face's ascent
  int left = 0;        // surface's left edge, relative to the line's pen start
  int top = 0;         // surface's top, relative to the line's top
};

// Where the glyph's origin lies inside the surface SDL_ttf renders for it: glyphs that reach
// left of their origin (a 'j', a combining accent) start the surface there.
int OriginInSurface(TTF_Font* font, char32_t codePoint) {
  int minX = 0;
  if (TTF_GlyphMetrics32(font, codePoint, &minX, nullptr, nullptr, nullptr, nullptr) != 0) return 0;
  return std::max(0, -minX);
}

// Coverage is combined by taking the larger alpha, so that overlapping glyphs do not darken.
void Stamp(SDL_Surface* line, const PlacedGlyph& glyph, int offsetX) {
  SDL_Surface* g = glyph.surface.get();
  for (int y = 0; y < g->h; ++y) {
    const int ly = glyph.top + y;
    if (ly < 0 || ly >= line->h) continue;
    const auto* src =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(g->pixels) + y * g->pitch);
    auto* dst = static_cast<Uint8*>(line->pixels) + ly * line->pitch;
    for (int x = 0; x < g->w; ++x) {
      const int lx = offsetX + glyph.left + x;
      if (lx < 0 || lx >= line->w) continue;
      const auto alpha = static_cast<Uint8>(src[x] >> 24);
      Uint8& a = dst[lx * 4 + 3];
      a = std::max(a, alpha);
    }
  }
}

}  // namespace

size_t TextRasterizer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<const void*>()(k.chain) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<int>()(k.layoutSize * 4099 + k.glyphSize) + 0x9e3779b97f4a7c15ull + (h << 6) +
       (h >> 2);
  return h;
}

TextRasterizer::TextRasterizer(SDL_Renderer* renderer, FontLibrary& fonts, size_t budgetBytes)
    : renderer_(renderer), fonts_(fonts), budget_(budgetBytes) {}

const TextRasterizer::Line* TextRasterizer::Get(const FontLibrary::Chain& chain, int layoutSize,
                                                int glyphSize, std::string_view utf8) {
  Key key{&chain, layoutSize, glyphSize, std::string(utf8)};
  if (const auto known = index_.find(key); known != index_.end()) {
    entries_.splice(entries_.begin(), entries_, known->second);
    return &known->second->line;
  }
  Line line = Draw(chain, layoutSize, glyphSize, utf8);
  if (!line.texture) return nullptr;
  bytes_ += static_cast<size_t>(line.width) * static_cast<size_t>(line.height) * 4;
  entries_.push_front({key, std::move(line)});
  index_.emplace(std::move(key), entries_.begin());
  Trim();
  return &entries_.front().line;
}

void TextRasterizer::Trim() {
  // The line just drawn stays even when it alone is over the budget.
  while (bytes_ > budget_ && entries_.size() > 1) {
    const Entry& last = entries_.back();
    bytes_ -= static_cast<size_t>(last.line.width) * static_cast<size_t>(last.line.height) * 4;
    index_.erase(last.key);
    entries_.pop_back();
  }
}

TextRasterizer::Line TextRasterizer::Draw(const FontLibrary::Chain& chain, int layoutSize,
                                          int glyphSize, std::string_view utf8) {
  Line line;
  if (chain.faces.empty() || utf8.empty() || layoutSize <= 0 || glyphSize <= 0) return line;
  const FontLibrary::LineMetrics metrics = fonts_.Metrics(chain, glyphSize);
  const double scale = double(glyphSize) / layoutSize;

  std::vector<PlacedGlyph> glyphs;
  double pen = 0;
  int minX = 0, maxX = 0;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    char32_t cp = xq::utf8::Decode(p, end);
    if (cp == xq::utf8::kMalformed) cp = xq::utf8::kReplacement;
    const FontLibrary::FaceId face = fonts_.Pick(chain, cp);
    TTF_Font* font = fonts_.Sized(face, glyphSize);
    if (!font) continue;
    const double advance = fonts_.Advance(face, layoutSize, cp) * scale;
    if (cp >= 0x20) {
      PlacedGlyph glyph;
      glyph.surface.reset(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
      if (glyph.surface && glyph.surface->w > 0) {
        glyph.left = int(std::lround(pen)) - OriginInSurface(font, cp);
        glyph.top = metrics.ascent - TTF_FontAscent(font);
        minX = std::min(minX, glyph.left);
        maxX = std::max(maxX, glyph.left + glyph.surface->w);
        glyphs.push_back(std::move(glyph));
      }
    }
    pen += advance;
  }
  maxX = std::max(maxX, int(std::ceil(pen)));
  const int width = maxX - minX;
  const int height = metrics.ascent + metrics.descent;
  if (glyphs.empty() || width <= 0 || height <= 0) return line;

  // White everywhere, so that the colour stays right where coverage is partial.
  SurfacePtr composed(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!composed) return line;
  SDL_FillRect(composed.get(), nullptr, SDL_MapRGBA(composed->format, 255, 255, 255, 0));
  for (const PlacedGlyph& glyph : glyphs) Stamp(composed.get(), glyph, -minX);

  line.texture.reset(SDL_CreateTextureFromSurface(renderer_, composed.get()));
  if (!line.texture) return line;
  SDL_SetTextureBlendMode(line.texture.get(), SDL_BLENDMODE_BLEND);
  line.width = width;
  line.height = height;
  line.penX = -minX;
  line.baseline = metrics.ascent;
  return line;
}

}  // namespace rt::sdl
