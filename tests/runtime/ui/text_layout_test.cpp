#include "runtime/ui/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/json/jobject.h"
#include "framework/json/utf8.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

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

TEST(TextLayout, ChineseLineBreakRules) {
  const HeadlessTextMeasurer m;
  TextStyle wrap;
  wrap.fontSize = 20;  // 10 px per Latin letter, 20 per Chinese character
  wrap.wrap = true;
  struct Case {
    const char* text;
    float box;
    std::vector<std::string> lines;
  } cases[] = {
      // Closing punctuation pulls the character before it down.
      {"你好，世界。", 40, {"你", "好，", "世", "界。"}},
      {"你好！", 40, {"你", "好！"}},            // full-width form
      {"你好,世界", 40, {"你", "好,", "世界"}},  // a Latin comma clings too
      {"等等……好", 50, {"等", "等……", "好"}},    // ellipsis and dash
      {"前进——后退", 50, {"前", "进——", "后退"}},
      {"他说「好」", 60, {"他说", "「好」"}},  // opening punctuation goes down
      {"书名《象棋》", 60, {"书名", "《象", "棋》"}},
      {"（注）好", 40, {"（注）", "好"}},
      // Latin words and numbers hold together beside CJK.
      {"象棋chess", 60, {"象棋", "chess"}},
      {"共12345步", 60, {"共", "12345", "步"}},
      {"象棋 chess", 50, {"象棋", "chess"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // unless wider than the line
      // With nowhere to break, closing punctuation hangs past the edge.
      {"中。", 20, {"中。"}},
      {"hello ）", 60, {"hello ）"}},  // nor does a space let it start a line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(LayoutText(m, c.text, wrap, c.box, 1000)), c.lines)
        << c.text << " in " << c.box;
  }
}

TEST(TextLayout, PackagedChineseTextsKeepTheRulesAtEveryWidth) {
  const HeadlessTextMeasurer m;
  TextStyle wrap;
  wrap.fontSize = 20;
  wrap.wrap = true;
  const std::u32string closing = U"。，、；：？！）」』】》〉…—";
  const std::u32string opening = U"（「『【《〈";
  const auto first = [](const std::string& s) {
    const char* p = s.data();
    return xq::utf8::Decode(p, s.data() + s.size());
  };
  const auto last = [](const std::string& s) {
    size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    const char* p = s.data() + i - 1;
    return xq::utf8::Decode(p, s.data() + s.size());
  };
  int checked = 0;
  for (const char* lang : {"zh", "zht"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(XQ_ASSETS) / lang)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;  // tables
      std::ifstream in(entry.path());
      std::stringstream json;
      json << in.rdbuf();
      const xq::JObjectPtr table = xq::JObject::Parse(json.str());
      ASSERT_TRUE(table) << entry.path();
      for (const auto& [key, value] : *table) {
        // "$$$" parts paragraphs.
        const std::string stored = value->AsString();
        std::string text;
        for (size_t from = 0;;) {
          const size_t at = stored.find("$$$", from);
          text.append(stored, from, at == std::string::npos ? std::string::npos : at - from);
          if (at == std::string::npos) break;
          text += '\n';
          from = at + 3;
        }
        for (float box = 80; box <= 600; box += 10) {
          for (const TextLine& line : LayoutText(m, text, wrap, box, 1e6).lines) {
            if (line.text.empty()) continue;
            ++checked;
            EXPECT_EQ(closing.find(first(line.text)), std::u32string::npos)
                << key << " in " << box << ": \"" << line.text << '"';
            EXPECT_EQ(opening.find(last(line.text)), std::u32string::npos)
                << key << " in " << box << ": \"" << line.text << '"';
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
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
