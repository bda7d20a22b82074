/*
 * Draws UTF-8 lines in two stages, so that text off the screen costs no pixels. Get finds a line
 * by its key or has Measure place its glyphs and divide them into pieces; Texture later composes
 * one piece on a surface and uploads it. The two stages share entries_ in order of use, index_
 * with iterators into that list, and bytes_, which counts only textures that exist: Texture adds
 * to it and Trim subtracts. Texture needs a Line that Get returned and that is still in the cache.
 */
#include "runtime/sdl/text_rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "framework/json/utf8.h"

namespace rt::sdl {
namespace {

constexpr int kWidestPiece = 4096;

// Where the glyph's origin lies inside the surface SDL_ttf renders for it: the surface starts
// at the ink where a glyph reaches left of its origin (a 'j', a combining accent), and its
// baseline moves down where the ink reaches above the face's ascent.
SDL_Point OriginInSurface(TTF_Font* font, int minX, int maxY) {
  // With an ascent of 20, a glyph with minX -2 and maxY 23 has its origin at (2, 23); one with
  // minX 1 and maxY 15 has it at (0, 20).
  return {std::max(0, -minX), std::max(TTF_FontAscent(font), maxY)};
}

// Coverage is combined by taking the larger alpha, so that overlapping glyphs do not darken.
void Stamp(SDL_Surface* target, SDL_Surface* glyph, int left, int top) {
  for (int y = 0; y < glyph->h; ++y) {
    const int ty = top + y;
    if (ty < 0 || ty >= target->h) continue;
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph->pixels) +
                                                      y * glyph->pitch);
    auto* dst = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
    for (int x = 0; x < glyph->w; ++x) {
      const int tx = left + x;
      if (tx < 0 || tx >= target->w) continue;
      // SDL_ttf's blended glyphs are ARGB8888, so alpha is the top byte of the 32-bit pixel. The
      // target is RGBA32, which fixes the byte order in memory instead, so its alpha is byte 3 of
      // each pixel.
      const auto alpha = static_cast<Uint8>(src[x] >> 24);
      Uint8& a = dst[tx * 4 + 3];
      a = std::max(a, alpha);
    }
  }
}

int MaxPieceWidth(SDL_Renderer* renderer, int asked) {
  SDL_RendererInfo info{};
  int limit = kWidestPiece;
  // A renderer that reports a width of 0 states no limit, and kWidestPiece then holds alone.
  // Asking for 8192 still gives at most 4096.
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
    limit = std::min(limit, info.max_texture_width);
  return asked > 0 ? std::min(asked, limit) : limit;
}

}  // namespace

size_t TextRasterizer::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<const void*>()(k.chain));
  // Different size pairs may give the same number here; that only costs a comparison, since
  // equality looks at the whole key.
  mix(std::hash<int>()(k.layoutSize * 4099 + k.glyphSize));
  mix(std::hash<long>()(k.emWidth));
  return h;
}

TextRasterizer::TextRasterizer(SDL_Renderer* renderer, FontLibrary& fonts, size_t budgetBytes,
                               int maxPieceWidth)
    : renderer_(renderer),
      fonts_(fonts),
      budget_(budgetBytes),
      maxPieceWidth_(MaxPieceWidth(renderer, maxPieceWidth)) {}

TextRasterizer::Line* TextRasterizer::Get(const FontLibrary::Chain& chain, int layoutSize,
                                          int glyphSize, float pixelsPerUnit,
                                          std::string_view utf8) {
  // Written as a negated comparison so that a NaN scale is turned away too.
  if (chain.faces.empty() || utf8.empty() || layoutSize <= 0 || glyphSize <= 0 ||
      !(pixelsPerUnit > 0))
    return nullptr;
  // Scales are told apart only to 1/64 pixel per em, so tiny float differences share one line:
  // size 20 at 1.5 pixels per unit gives 1920.
  const long emWidth = std::lround(double(layoutSize) * pixelsPerUnit * 64);
  if (emWidth <= 0) return nullptr;
  Key key{&chain, layoutSize, glyphSize, emWidth, std::string(utf8)};
  if (const auto known = index_.find(key); known != index_.end()) {
    // Splicing moves the list node without invalidating iterators, so index_ needs no update.
    entries_.splice(entries_.begin(), entries_, known->second);
    Line& line = known->second->line;
    // Lines without ink are cached as well, so asking for them again does not measure them again.
    return line.pieces.empty() ? nullptr : &line;
  }
  // The scale is worked back from the rounded key (1920 / (64 * 20) = 1.5), so the cached line
  // does not depend on which of several nearly equal scales came first.
  Line line =
      Measure(chain, layoutSize, glyphSize, float(double(emWidth) / (64.0 * layoutSize)), utf8);
  // The entry keeps its own copy of the key, because Trim needs it to find the matching index_
  // element.
  entries_.push_front({key, std::move(line)});
  index_.emplace(std::move(key), entries_.begin());
  Trim();
  Line& kept = entries_.front().line;
  return kept.pieces.empty() ? nullptr : &kept;
}

void TextRasterizer::Trim() {
  // This must use the same formula as Texture, and skip pieces without a texture, or bytes_ would
  // drift from what is really held.
  const auto bytesOf = [](const Line& line) {
    size_t bytes = 0;
    for (const Piece& piece : line.pieces) {
      if (piece.texture) bytes += size_t(piece.width) * size_t(line.height) * 4;
    }
    return bytes;
  };
  // The line just asked for stays even when it alone is over the budget.
  while (bytes_ > budget_ && entries_.size() > 1) {
    const Entry& last = entries_.back();
    bytes_ -= bytesOf(last.line);
    // The index goes first: `last` refers into the list node that pop_back destroys.
    index_.erase(last.key);
    entries_.pop_back();
  }
}

TextRasterizer::Line TextRasterizer::Measure(const FontLibrary::Chain& chain, int layoutSize,
                                             int glyphSize, float pixelsPerUnit,
                                             std::string_view utf8) {
  Line line;
  line.pixelsPerUnit = pixelsPerUnit;
  line.glyphSize = glyphSize;
  const FontLibrary::LineMetrics metrics = fonts_.Metrics(chain, glyphSize);
  line.baseline = metrics.ascent;
  // The rows start as the chain's ascent plus descent and only ever grow, so lines have the same
  // height unless some ink sticks out.
  int inkTop = 0, inkBottom = metrics.ascent + metrics.descent;
  int inkLeft = INT_MAX, inkRight = INT_MIN;
  bool startsBlank = false, endsBlank = false, first = true;
  double pen = 0;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    char32_t cp = xq::utf8::Decode(p, end);
    if (cp == xq::utf8::kMalformed) cp = xq::utf8::kReplacement;
    const FontLibrary::FaceId face = fonts_.Pick(chain, cp);
    TTF_Font* font = fonts_.Sized(face, glyphSize);
    if (!font) continue;
    // The pen stays fractional and only each glyph's position is rounded, so errors do not add up:
    // advances of 7.4 put glyphs at 0, 7 and 15, not at 0, 7 and 14.
    Line::Glyph g{face, cp, int(std::lround(pen)), 0, 0, 0, 0};
    const bool inked =
        cp >= 0x20 &&
        TTF_GlyphMetrics32(font, cp, &g.minX, &g.maxX, &g.minY, &g.maxY, nullptr) == 0 &&
        g.maxX > g.minX && g.maxY > g.minY;
    if (inked) {
      inkLeft = std::min(inkLeft, g.x + g.minX);
      inkRight = std::max(inkRight, g.x + g.maxX);
      // Glyph boxes count upwards and rows downwards: with the baseline at 20, a maxY of 23 puts
      // the ink's top at row -3.
      inkTop = std::min(inkTop, line.baseline - g.maxY);
      inkBottom = std::max(inkBottom, line.baseline - g.minY);
      line.glyphs.push_back(g);
    }
    if (first) startsBlank = !inked, first = false;
    endsBlank = !inked;
    pen += fonts_.Advance(face, layoutSize, cp) * double(pixelsPerUnit);
  }
  if (line.glyphs.empty()) return line;
  line.top = inkTop;
  line.height = inkBottom - inkTop;
  line.boxLeft = startsBlank ? std::min(0, inkLeft) : inkLeft;
  line.boxRight = endsBlank ? std::max(int(std::lround(pen)), inkRight) : inkRight;

  Piece piece;
  int right = 0;
  for (size_t i = 0; i < line.glyphs.size(); ++i) {
    const Line::Glyph& g = line.glyphs[i];
    const int gl = g.x + g.minX, gr = g.x + g.maxX;
    // The first glyph of a piece is never cut off from it, so a single glyph wider than the limit
    // gets a piece of its own. With a limit of 100, a piece covering 0 to 95 is closed at width 95
    // when the next glyph ends at 104.
    if (i > piece.firstGlyph && std::max(right, gr) - std::min(piece.left, gl) > maxPieceWidth_) {
      piece.endGlyph = i;
      piece.width = right - piece.left;
      line.pieces.push_back(std::move(piece));
      piece = Piece{};
      piece.firstGlyph = i;
    }
    // A new piece takes its edges from its first glyph; starting from the default 0 would stretch
    // later pieces back to the line's start.
    if (i == piece.firstGlyph) piece.left = gl, right = gr;
    piece.left = std::min(piece.left, gl);
    right = std::max(right, gr);
  }
  piece.endGlyph = line.glyphs.size();
  piece.width = right - piece.left;
  line.pieces.push_back(std::move(piece));
  return line;
}

SDL_Texture* TextRasterizer::Texture(Line& line, size_t index) {
  Piece& piece = line.pieces[index];
  if (piece.texture) return piece.texture.get();
  // White everywhere, so that the colour stays right where coverage is partial.
  SurfacePtr composed(
      SDL_CreateRGBSurfaceWithFormat(0, piece.width, line.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!composed) return nullptr;
  // Stamp only ever raises alpha, so the surface has to start fully clear.
  SDL_FillRect(composed.get(), nullptr, SDL_MapRGBA(composed->format, 255, 255, 255, 0));
  for (size_t i = piece.firstGlyph; i < piece.endGlyph; ++i) {
    const Line::Glyph& g = line.glyphs[i];
    TTF_Font* font = fonts_.Sized(g.face, line.glyphSize);
    SurfacePtr drawn(TTF_RenderGlyph32_Blended(font, g.codePoint, SDL_Color{255, 255, 255, 255}));
    if (!drawn) continue;
    const SDL_Point origin = OriginInSurface(font, g.minX, g.maxY);
    // Line positions become surface positions by subtracting the piece's left and the line's top:
    // a glyph at 110 with origin 2, in a piece starting at 100, lands in column 8.
    Stamp(composed.get(), drawn.get(), g.x - origin.x - piece.left,
          line.baseline - origin.y - line.top);
  }
  piece.texture.reset(SDL_CreateTextureFromSurface(renderer_, composed.get()));
  if (!piece.texture) return nullptr;
  SDL_SetTextureBlendMode(piece.texture.get(), SDL_BLENDMODE_BLEND);
  bytes_ += size_t(piece.width) * size_t(line.height) * 4;
  // Trim drops lines from the back and spares the front one. Were `line` further back, it could be
  // destroyed here while the caller still uses it, so the excess then waits for a later Trim.
  if (&entries_.front().line == &line) Trim();  // others' lines stay valid until the next Get
  return piece.texture.get();
}

}  // namespace rt::sdl
