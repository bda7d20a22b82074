// Every pairing of text and background that the style guide lists is legible: at least 4.5:1
// in contrast, and every text colour of a template is one of the palette's.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "framework/json/jarray.h"
#include "tests/look/look_files.h"

namespace xq::look {
namespace {

struct Rgb {
  double r, g, b;
};

Rgb Parse(const std::string& hex) {
  const auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  return {channel(1), channel(3), channel(5)};
}

double Luminance(const Rgb& c) {
  const auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastMeasure, MatchesKnownRatios) {
  EXPECT_NEAR(Contrast(Parse("#000000"), Parse("#FFFFFF")), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(Parse("#777777"), Parse("#FFFFFF")), 4.48, 0.01);  // just too light
  EXPECT_NEAR(Contrast(Parse("#123456"), Parse("#123456")), 1.0, 1e-9);
}

TEST(Palette, EveryTextPairIsLegible) {
  const JObjectPtr palette = ReadJson(kArt / "xqart" / "palette.json");
  const JObjectPtr colors = palette["colors"]->AsObject();
  const JArrayPtr pairs = palette["text_pairs"]->AsArray();
  ASSERT_GT(pairs->Count(), 0);
  for (int i = 0; i < pairs->Count(); ++i) {
    const std::string text = pairs[i][0]->AsString(), ground = pairs[i][1]->AsString();
    ASSERT_TRUE(colors[text]->IsValid()) << text;
    ASSERT_TRUE(colors[ground]->IsValid()) << ground;
    EXPECT_GE(Contrast(Parse(colors[text]->AsString()), Parse(colors[ground]->AsString())), 4.5)
        << text << " on " << ground;
  }
}

// A colour picked by eye in a template escapes the contrast check above.
TEST(Palette, TemplatesWriteTheirTextsInPaletteColours) {
  const JObjectPtr colors = ReadJson(kArt / "xqart" / "palette.json")["colors"]->AsObject();
  std::set<std::string> known;
  for (const auto& [name, value] : *colors) known.insert(value->AsString());
  const std::regex textColor(R"re("type": "Text"[^}]*"color": "(#[0-9A-Fa-f]{6})FF")re");
  int seen = 0;
  for (const auto& file : ScreenFiles()) {
    const std::string text = ReadText(file);
    for (std::sregex_iterator m(text.begin(), text.end(), textColor), end; m != end; ++m) {
      ++seen;
      EXPECT_TRUE(known.count((*m)[1].str())) << file.filename() << ": " << (*m)[1].str();
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace xq::look
