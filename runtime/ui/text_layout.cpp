#include "runtime/ui/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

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

bool IsOneOf(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// Punctuation no line may start with: CJK closing marks, their full-width Latin forms, and
// Latin ones that cling to the text before them.
bool IsClosing(char32_t c) {
  return IsOneOf(c,
                 U"。，、；：？！）」』】》〉〕〗〙〛…—’”"
                 U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64"
                 U").,!?:;]}%");
}

// Punctuation no line may end with.
bool IsOpening(char32_t c) {
  return IsOneOf(c, U"（「『【《〈〔〖〘〚‘“\uFF08\uFF3B\uFF5B\uFF5F\uFF62([{");
}

// Whether a line may end between two code points that are not spaces: around wide (CJK)
// characters, but never before closing or after opening punctuation. Latin words and numbers
// hold together.
bool MayBreakBetween(char32_t before, char32_t after) {
  if (IsClosing(after) || IsOpening(before)) return false;
  return IsWideCodePoint(before) || IsWideCodePoint(after);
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
  char32_t At(size_t i) const { return glyphs_[i].codePoint; }

  // Emits the line beginning at glyph `start`; returns where the next one begins.
  size_t WrapOneLine(size_t start) {
    size_t breakAt = start;  // the last place the line may end (none: start)
    float width = 0;
    for (size_t i = start; i < glyphs_.size(); ++i) {
      const Glyph& g = glyphs_[i];
      if (IsBreakingSpace(g.codePoint)) {  // spaces hang past the edge instead of breaking
        if (i > start && !IsBreakingSpace(At(i - 1)) && !ClosingAfterSpaces(i)) breakAt = i;
        width += g.advance;
        continue;
      }
      if (i > start && !IsBreakingSpace(At(i - 1)) && MayBreakBetween(At(i - 1), g.codePoint))
        breakAt = i;
      if (width + g.advance > box_ && i > start) {
        if (breakAt == start) {
          // Nowhere to break: the word is cut here, with closing punctuation hanging past the
          // edge rather than starting the next line.
          breakAt = i;
          while (breakAt < glyphs_.size() && IsClosing(At(breakAt))) ++breakAt;
        }
        Emit(start, breakAt);
        return SkipSpaces(breakAt);
      }
      width += g.advance;
    }
    Emit(start, glyphs_.size());
    return glyphs_.size();
  }

  // Whether the spaces from `i` on are followed by closing punctuation.
  bool ClosingAfterSpaces(size_t i) const {
    i = SkipSpaces(i);
    return i < glyphs_.size() && IsClosing(At(i));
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
