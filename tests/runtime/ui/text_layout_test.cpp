#include "runtime/ui/text_layout.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines) out.push_back(line.text);
  return out;
}

TEST(HeadlessTextMeasurer, FixedMetric) {
  const HeadlessTextMeasurer m;
  EXPECT_EQ(m.Advance(nullptr, 20, U'a'), 10);
  EXPECT_EQ(m.Advance(nullptr, 20, U' '), 10);
  EXPECT_EQ(m.Advance(nullptr, 20, U'象'), 20);
  EXPECT_EQ(m.Advance(nullptr, 20, U'，'), 20);    // full-width punctuation
  EXPECT_EQ(m.Advance(nullptr, 20, 0x1F600), 20);  // emoji
  EXPECT_EQ(m.Advance(nullptr, 20, 0x0301), 0);    // combining accent
  EXPECT_EQ(m.Advance(nullptr, 20, U'\r'), 0);
  EXPECT_EQ(m.LineHeight(nullptr, 20), 25);
}

TEST(TextLayout, LineBreaking) {
  const HeadlessTextMeasurer m;
  TextStyle wrap;
  wrap.fontSize = 20;  // 10 px per Latin letter, 20 per Chinese character
  wrap.wrap = true;
  TextStyle nowrap = wrap;
  nowrap.wrap = false;
  struct Case {
    const char* text;
    const TextStyle* style;
    float box;
    std::vector<std::string> lines;
  } cases[] = {
      {"hello world", &wrap, 100, {"hello", "world"}},
      {"hello world", &wrap, 110, {"hello world"}},
      {"hello world", &nowrap, 30, {"hello world"}},
      {"a\nb\n", &nowrap, 100, {"a", "b", ""}},
      {"", &wrap, 100, {}},
      {"abcdefghij", &wrap, 40, {"abcd", "efgh", "ij"}},  // a word wider than the box
      {"象棋对局开始", &wrap, 80, {"象棋对局", "开始"}},  // CJK breaks anywhere
      {"go 象棋", &wrap, 60, {"go 象", "棋"}},
      {"ab   cd", &wrap, 30, {"ab", "cd"}},  // spaces at a break vanish
      {"x", &wrap, 0, {"x"}},                // one glyph per line at least
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(LayoutText(m, c.text, *c.style, c.box, 1000)), c.lines)
        << c.text << " in " << c.box;
  }
}

TEST(TextLayout, SizesAndBestFit) {
  const HeadlessTextMeasurer m;
  TextStyle style;
  style.fontSize = 20;
  style.lineSpacing = 2;
  TextLayout two = LayoutText(m, "ab\nabcd", style, 500, 500);
  EXPECT_EQ(two.width, 40);
  EXPECT_EQ(two.lineHeight, 50);
  EXPECT_EQ(two.height, 25 + 50);  // the first line's height, then one spaced line

  TextStyle fit;
  fit.bestFit = true;
  fit.minSize = 10;
  fit.maxSize = 40;
  // Ten letters in a 200 x 100 box: 40 px letters are exactly 200 wide.
  EXPECT_EQ(LayoutText(m, "abcdefghij", fit, 200, 100).fontSize, 40);
  EXPECT_EQ(LayoutText(m, "abcdefghij", fit, 150, 100).fontSize, 30);
  EXPECT_EQ(LayoutText(m, "abcdefghij", fit, 20, 100).fontSize, 10);  // nothing fits: min

  fit.wrap = true;  // wrapped, only the height limits the size
  TextLayout wrapped = LayoutText(m, "abcdefghij", fit, 100, 60);
  EXPECT_EQ(wrapped.fontSize, 24);  // 12 px letters: 8 + 2 letters on two 30 px lines
  EXPECT_TRUE(LayoutFits(wrapped, fit, 100, 60));
  EXPECT_EQ(wrapped.lines.size(), 2u);
}

TEST(TextLayout, MalformedUtf8CountsAsReplacementCharacters) {
  const HeadlessTextMeasurer m;
  TextStyle style;
  style.fontSize = 20;
  // A stray continuation byte, a truncated sequence, and an encoded surrogate.
  const TextLayout layout = LayoutText(m,
                                       "a\x80"
                                       "b\xE4\xB8"
                                       "\xED\xA0\x80",
                                       style, 500, 500);
  ASSERT_EQ(layout.lines.size(), 1u);
  // U+FFFD is narrow in the fixed metric: a, b and 1 + 1 + 3 replacements (the truncated
  // sequence is one, each byte of the surrogate is one).
  EXPECT_EQ(layout.width, 10 * (2 + 1 + 1 + 3));
}

}  // namespace
}  // namespace rt
