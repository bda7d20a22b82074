#include "runtime/sdl/text_rasterizer.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/sdl/render_target.h"
#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

class TextRasterizerTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    std::string error;
    target_ = OffscreenTarget::Create(400, 100, &error);
    ASSERT_TRUE(target_) << error;
  }

  // Draws a line's texture at the top left on black and reads the frame back.
  Pixels Show(const TextRasterizer::Line& line) {
    SDL_SetRenderDrawColor(target_->renderer(), 0, 0, 0, 255);
    SDL_RenderClear(target_->renderer());
    const SDL_Rect where{0, 0, line.width, line.height};
    SDL_RenderCopy(target_->renderer(), line.texture.get(), nullptr, &where);
    std::string error;
    auto pixels = target_->ReadPixels(&error);
    EXPECT_TRUE(pixels) << error;
    return pixels ? *pixels : Pixels{};
  }

  static int InkColumns(const Pixels& p, int x0, int x1) {
    int columns = 0;
    for (int x = x0; x < x1; ++x) {
      for (int y = 0; y < p.height; ++y) {
        if (p.At(x, y).r > 128) {
          ++columns;
          break;
        }
      }
    }
    return columns;
  }

  int Width(const std::u32string& text, int size) {
    int width = 0;
    for (const char32_t cp : text)
      width += fonts_.Advance(fonts_.Pick(fonts_.DefaultChain(), cp), size, cp);
    return width;
  }

  FontLibrary fonts_;
  std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(TextRasterizerTest, MixedScriptsGetInkInBothRunsAndTheMeasuredWidth) {
  TextRasterizer text(target_->renderer(), fonts_);
  const TextRasterizer::Line* line = text.Get(fonts_.DefaultChain(), 32, 32, "象棋 Cờ tướng");
  ASSERT_NE(line, nullptr);
  const int cjk = Width(U"象棋", 32);
  const int all = Width(U"象棋 Cờ tướng", 32);
  EXPECT_GE(line->width, all);
  EXPECT_LE(line->width, all + 4);  // only what glyphs reach beyond their advances
  const FontLibrary::LineMetrics m = fonts_.Metrics(fonts_.DefaultChain(), 32);
  EXPECT_EQ(line->height, m.ascent + m.descent);
  EXPECT_EQ(line->baseline, m.ascent);

  const Pixels p = Show(*line);
  EXPECT_GT(InkColumns(p, line->penX, line->penX + cjk), cjk / 2);
  EXPECT_GT(InkColumns(p, line->penX + Width(U"象棋 ", 32), line->penX + all), (all - cjk) / 3);
  EXPECT_EQ(p.At(line->width + 2, line->baseline).r, 0);  // the background after the line
}

TEST_F(TextRasterizerTest, VietnameseToneMarksAreDrawnApart) {
  // The CJK face draws ờ like ớ; the Latin face must draw them.
  TextRasterizer text(target_->renderer(), fonts_);
  for (const auto& [a, b] : {std::pair{"ờ", "ớ"}, std::pair{"ỡ", "õ"}}) {
    const TextRasterizer::Line* first = text.Get(fonts_.DefaultChain(), 40, 40, a);
    ASSERT_NE(first, nullptr);
    const Pixels pa = Show(*first);
    const TextRasterizer::Line* second = text.Get(fonts_.DefaultChain(), 40, 40, b);
    ASSERT_NE(second, nullptr);
    const Pixels pb = Show(*second);
    EXPECT_NE(pa.rgba, pb.rgba) << a << " and " << b << " look the same";
  }
}

TEST_F(TextRasterizerTest, GlyphsDrawnSmallerKeepTheLayoutsProportions) {
  TextRasterizer text(target_->renderer(), fonts_);
  const std::u32string u = U"象棋 Cờ tướng 1234";
  const int full = text.Get(fonts_.DefaultChain(), 48, 48, "象棋 Cờ tướng 1234")->width;
  const TextRasterizer::Line* half = text.Get(fonts_.DefaultChain(), 48, 24, "象棋 Cờ tướng 1234");
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(half->width, Width(u, 48) / 2.0, 3);  // the layout's advances, halved
  EXPECT_NEAR(half->width, full / 2.0, 3);
  const FontLibrary::LineMetrics m = fonts_.Metrics(fonts_.DefaultChain(), 24);
  EXPECT_EQ(half->height, m.ascent + m.descent);
}

TEST_F(TextRasterizerTest, LinesAreCachedPerChainSizeAndText) {
  TextRasterizer text(target_->renderer(), fonts_);
  const FontLibrary::Chain& chain = fonts_.DefaultChain();
  const TextRasterizer::Line* first = text.Get(chain, 20, 20, "Hello");
  EXPECT_EQ(text.Get(chain, 20, 20, "Hello"), first);
  EXPECT_EQ(text.cachedLines(), 1u);
  text.Get(chain, 21, 21, "Hello");
  text.Get(chain, 20, 10, "Hello");
  text.Get(fonts_.ChainOf({"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"}), 20, 20, "Hello");
  EXPECT_EQ(text.cachedLines(), 4u);
  EXPECT_EQ(text.Get(chain, 20, 20, ""), nullptr);
  EXPECT_EQ(text.cachedLines(), 4u);
}

TEST_F(TextRasterizerTest, TheCacheStaysWithinItsBudgetKeepingTheNewestLine) {
  const FontLibrary::Chain& chain = fonts_.DefaultChain();
  TextRasterizer text(target_->renderer(), fonts_, 20 * 1024);
  for (int i = 0; i < 50; ++i) {
    const TextRasterizer::Line* line = text.Get(chain, 24, 24, "line " + std::to_string(i));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(text.cachedBytes() <= 20 * 1024 || text.cachedLines() == 1);
  }
  EXPECT_LT(text.cachedLines(), 50u);
  const TextRasterizer::Line* newest = text.Get(chain, 24, 24, "line 49");
  EXPECT_EQ(text.Get(chain, 24, 24, "line 49"), newest);
}

TEST_F(TextRasterizerTest, NothingIsDrawnWithoutFonts) {
  FontLibrary none({.defaultFiles = {"/nonexistent/a.ttf"}});
  TextRasterizer text(target_->renderer(), none);
  EXPECT_EQ(text.Get(none.DefaultChain(), 20, 20, "abc"), nullptr);
}

}  // namespace
}  // namespace rt::sdl::test
