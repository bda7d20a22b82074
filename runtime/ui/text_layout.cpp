#include "runtime/ui/text_layout.h"

#include <algorithm>
#include <cstdint>

#include "framework/json/utf8.h"

namespace rt {
namespace {

struct Glyph {
  char32_t codePoint;
  size_t begin, end;  // byte range in the paragraph
  float advance;
};

bool IsBreakingSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

class LineBreaker {
 public:
  LineBreaker(const TextMeasurer& measurer, const TextStyle& style, int fontSize, float boxWidth,
              std::vector<TextLine>& out)
      : measurer_(measurer), style_(style), size_(float(fontSize)), box_(boxWidth), out_(out) {}

  void Paragraph(std::string_view text) {
    text_ = text;
    glyphs_.clear();
    for (size_t pos = 0; pos < text.size();) {
      const size_t begin = pos;
      const char32_t cp = xq::utf8::DecodeAt(text, pos);
      glyphs_.push_back({cp, begin, pos, measurer_.Advance(style_.font, size_, cp)});
    }
    if (!style_.wrap) {
      Emit(0, glyphs_.size());
      return;
    }
    size_t start = 0;
    do start = WrapOneLine(start);
    while (start < glyphs_.size());
  }

 private:
  // Emits the line beginning at glyph `start`; returns where the next one begins.
  size_t WrapOneLine(size_t start) {
    size_t breakEnd = start, breakNext = start;  // the last place the line may end (none: start)
    float width = 0;
    for (size_t i = start; i < glyphs_.size(); ++i) {
      const Glyph& g = glyphs_[i];
      if (IsBreakingSpace(g.codePoint)) {  // spaces hang past the edge instead of breaking
        if (i > start && !IsBreakingSpace(glyphs_[i - 1].codePoint)) breakEnd = i, breakNext = i;
        width += g.advance;
        continue;
      }
      const bool wide = IsWideCodePoint(g.codePoint);
      if (wide && i > start) breakEnd = i, breakNext = i;
      if (width + g.advance > box_ && i > start) {
        if (breakEnd == start) breakEnd = i, breakNext = i;
        Emit(start, breakEnd);
        return SkipSpaces(breakNext);
      }
      width += g.advance;
      if (wide) breakEnd = i + 1, breakNext = i + 1;
    }
    Emit(start, glyphs_.size());
    return glyphs_.size();
  }

  size_t SkipSpaces(size_t i) const {
    while (i < glyphs_.size() && IsBreakingSpace(glyphs_[i].codePoint)) ++i;
    return i;
  }

  void Emit(size_t begin, size_t end) {
    TextLine line;
    if (begin < end)
      line.text = std::string(
          text_.substr(glyphs_[begin].begin, glyphs_[end - 1].end - glyphs_[begin].begin));
    for (size_t i = begin; i < end; ++i) line.width += glyphs_[i].advance;
    out_.push_back(std::move(line));
  }

  const TextMeasurer& measurer_;
  const TextStyle& style_;
  float size_;
  float box_;
  std::vector<TextLine>& out_;
  std::string_view text_;
  std::vector<Glyph> glyphs_;
};

TextLayout LayoutAtSize(const TextMeasurer& measurer, std::string_view text, const TextStyle& style,
                        int fontSize, float boxWidth) {
  TextLayout layout;
  layout.fontSize = fontSize;
  const float lineHeight = measurer.LineHeight(style.font, float(fontSize));
  layout.lineHeight = lineHeight * style.lineSpacing;
  if (text.empty()) return layout;
  LineBreaker breaker(measurer, style, fontSize, boxWidth, layout.lines);
  for (size_t begin = 0;;) {
    const size_t nl = text.find('\n', begin);
    breaker.Paragraph(text.substr(begin, nl == std::string_view::npos ? nl : nl - begin));
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
  for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  layout.height = lineHeight + float(layout.lines.size() - 1) * layout.lineHeight;
  return layout;
}

}  // namespace

bool LayoutFits(const TextLayout& layout, const TextStyle& style, float boxWidth, float boxHeight) {
  return layout.height <= boxHeight && (style.wrap || layout.width <= boxWidth);
}

TextLayout LayoutText(const TextMeasurer& measurer, std::string_view text, const TextStyle& style,
                      float boxWidth, float boxHeight) {
  if (!style.bestFit) return LayoutAtSize(measurer, text, style, style.fontSize, boxWidth);
  const int lowest = std::max(1, style.minSize);
  for (int size = std::max(lowest, style.maxSize); size > lowest; --size) {
    TextLayout layout = LayoutAtSize(measurer, text, style, size, boxWidth);
    if (LayoutFits(layout, style, boxWidth, boxHeight)) return layout;
  }
  return LayoutAtSize(measurer, text, style, lowest, boxWidth);
}

}  // namespace rt
