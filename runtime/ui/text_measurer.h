#pragma once
// How wide characters are and how tall lines are, for laying out text. The headless measurer
// is a fixed metric so that layouts are the same on every machine; a desktop backend installs
// one that reads the real font.

namespace rt {

class Font;

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Horizontal advance of one code point at `fontSize` (pixels per em); `font` may be null
  // (the default font).
  virtual float Advance(const Font* font, float fontSize, char32_t codePoint) const = 0;
  // Distance between the baselines of two lines at line spacing 1.
  virtual float LineHeight(const Font* font, float fontSize) const = 0;
};

// East Asian wide characters (CJK, kana, hangul, full-width forms, emoji) advance one em,
// zero-width ones (controls, combining marks, joiners, variation selectors) nothing, all others
// half an em; a line is 1.25 em high.
class HeadlessTextMeasurer final : public TextMeasurer {
 public:
  static constexpr float kNarrowEm = 0.5f;
  static constexpr float kWideEm = 1.0f;
  static constexpr float kLineEm = 1.25f;

  float Advance(const Font* font, float fontSize, char32_t codePoint) const override;
  float LineHeight(const Font* font, float fontSize) const override;
};

// Whether a code point takes a full em cell in East Asian typesetting.
bool IsWideCodePoint(char32_t codePoint);
bool IsZeroWidthCodePoint(char32_t codePoint);

}  // namespace rt
