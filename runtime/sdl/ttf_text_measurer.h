#pragma once
// Text measured with the fonts it is drawn with: each code point advances as far as the face
// the fallback rule picks for it, and a line is as high as the largest face of the chain. The
// text rasteriser places glyphs at these same advances, so layouts and pixels agree.
// Without any usable font it measures like the headless metric.

#include "runtime/sdl/font_library.h"
#include "runtime/ui/text_measurer.h"

namespace rt::sdl {

class TtfTextMeasurer final : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}

  float Advance(const Font* font, float fontSize, char32_t codePoint) const override;
  float LineHeight(const Font* font, float fontSize) const override;

 private:
  FontLibrary& fonts_;
  HeadlessTextMeasurer fallback_;
};

// The chain a font draws with (the default chain for none), and its size in whole pixels.
const FontLibrary::Chain& ChainOf(FontLibrary& fonts, const Font* font);
int PixelSize(float fontSize);

}  // namespace rt::sdl
