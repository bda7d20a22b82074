/*
 * Answers layout's questions about advances and line heights from the font library at whole-pixel
 * sizes, and passes them on to the fallback metric, with the unrounded size, when no face is
 * picked or the chain reports no line height.
 */
#include "runtime/sdl/ttf_text_measurer.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/font.h"

namespace rt::sdl {

const FontLibrary::Chain& ChainOf(FontLibrary& fonts, const Font* font) {
  return font ? fonts.ChainOf(font->files()) : fonts.DefaultChain();
}

int PixelSize(float fontSize) {
  // 14.5 becomes 15, and 0.2 becomes 1, so the size is never 0.
  return std::max(1, int(std::lround(fontSize)));
}

float TtfTextMeasurer::Advance(const Font* font, float fontSize, char32_t codePoint) const {
  const FontLibrary::Chain& chain = ChainOf(fonts_, font);
  const FontLibrary::FaceId face = fonts_.Pick(chain, codePoint);
  if (face < 0) return fallback_.Advance(font, fontSize, codePoint);
  return float(fonts_.Advance(face, PixelSize(fontSize), codePoint));
}

float TtfTextMeasurer::LineHeight(const Font* font, float fontSize) const {
  const FontLibrary::LineMetrics m = fonts_.Metrics(ChainOf(fonts_, font), PixelSize(fontSize));
  return m.lineSkip > 0 ? float(m.lineSkip) : fallback_.LineHeight(font, fontSize);
}

}  // namespace rt::sdl
