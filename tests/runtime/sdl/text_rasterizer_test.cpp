/*
 * Checks that lines of text are drawn whole, at the widths the layout expects, and cached within a
 * budget. Get finds or builds a line with its box, baseline and pieces, or returns null when there
 * is nothing to draw; Texture then makes the picture of one piece on request. Show puts those
 * pieces on an offscreen target and reads the frame back, so the tests can count ink. Expected
 * widths come from the same FontLibrary. Lines belong to the rasterizer's cache, which may drop
 * old ones, so a pointer should not be relied on after many further calls to Get.
 */
#include "runtime/sdl/text_rasterizer.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/json/utf8.h"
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

  // Draws a line's pieces on black, the left of its box at x = 0 and its rows' top at y = 0,
  // and reads the frame back.
  Pixels Show(TextRasterizer& text, TextRasterizer::Line& line) {
    SDL_SetRenderDrawColor(target_->renderer(), 0, 0, 0, 255);
    SDL_RenderClear(target_->renderer());
    for (size_t i = 0; i < line.pieces.size(); ++i) {
      const TextRasterizer::Piece& piece = line.pieces[i];
      // Pieces share the line's coordinates, so taking away boxLeft moves the whole box to x = 0
      // and keeps the pieces next to each other.
      const SDL_Rect where{piece.left - line.boxLeft, 0, piece.width, line.height};
      SDL_RenderCopy(target_->renderer(), text.Texture(line, i), nullptr, &where);
    }
    std::string error;
    auto pixels = target_->ReadPixels(&error);
    EXPECT_TRUE(pixels) << error;
    return pixels ? *pixels : Pixels{};
  }

  // Counts the columns from x0 up to but not including x1 that have at least one pixel brighter
  // than half. The break makes a column count once, however many of its pixels are lit.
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

  // Adds up the advances as the layout does: each code point is measured in the face that the
  // chain picks for it, so mixed scripts use several faces.
  int Width(const std::u32string& text, int size) {
    int width = 0;
    for (const char32_t cp : text)
      width += fonts_.Advance(fonts_.Pick(fonts_.DefaultChain(), cp), size, cp);
    return width;
  }

  // Both members outlive the rasterizers, which are locals of the tests. Textures therefore go
  // before the renderer that made them.
  FontLibrary fonts_;
  std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(TextRasterizerTest, MixedScriptsGetInkInBothRunsAndTheMeasuredWidth) {
  TextRasterizer text(target_->renderer(), fonts_);
  TextRasterizer::Line* line = text.Get(fonts_.DefaultChain(), 32, 32, 1, "象棋 Cờ tướng");
  ASSERT_NE(line, nullptr);
  const int cjk = Width(U"象棋", 32);
  const int all = Width(U"象棋 Cờ tướng", 32);
  EXPECT_NEAR(line->boxRight - line->boxLeft, all, 4);  // ink, not advances, at the ends
  const FontLibrary::LineMetrics m = fonts_.Metrics(fonts_.DefaultChain(), 32);
  EXPECT_EQ(line->baseline, m.ascent);
  // The picture may start above the line and end below it, but it must cover at least the full
  // ascent and descent.
  EXPECT_LE(line->top, 0);
  EXPECT_GE(line->top + line->height, m.ascent + m.descent);

  const Pixels p = Show(text, *line);
  // The limits are loose, since strokes leave gaps; they only have to show that each run was
  // drawn, and a run without glyphs would fail. Nothing may appear more than 3 pixels past the
  // measured end.
  EXPECT_GT(InkColumns(p, 0, cjk), cjk / 2);
  EXPECT_GT(InkColumns(p, Width(U"象棋 ", 32), all), (all - cjk) / 3);
  EXPECT_EQ(InkColumns(p, all + 3, 400), 0);
}

TEST_F(TextRasterizerTest, VietnameseToneMarksAreDrawnApart) {
  // The CJK face draws ờ like ớ; the Latin face must draw them.
  TextRasterizer text(target_->renderer(), fonts_);
  // The first pair differs only in the direction of the tone mark, the second only in the horn, so
  // a face that confuses either gives equal pixels.
  for (const auto& [a, b] : {std::pair{"ờ", "ớ"}, std::pair{"ỡ", "õ"}}) {
    TextRasterizer::Line* first = text.Get(fonts_.DefaultChain(), 40, 40, 1, a);
    ASSERT_NE(first, nullptr);
    const Pixels pa = Show(text, *first);
    TextRasterizer::Line* second = text.Get(fonts_.DefaultChain(), 40, 40, 1, b);
    ASSERT_NE(second, nullptr);
    const Pixels pb = Show(text, *second);
    EXPECT_NE(pa.rgba, pb.rgba) << a << " and " << b << " look the same";
  }
}

TEST_F(TextRasterizerTest, EveryGlyphsWholeInkIsInTheLine) {
  // Descenders, dots below and marks above capitals pass the face's ascent and descent at
  // small sizes; each must keep every ink row SDL_ttf draws for it alone.
  TextRasterizer text(target_->renderer(), fonts_);
  const FontLibrary::Chain& chain = fonts_.DefaultChain();
  for (const char32_t cp : {U'g', U'y', U'q', U'j', U'ệ', U'ậ', U'Ế', U'Ỗ', U'象'}) {
    for (const int size : {9, 10, 11, 12, 13, 14, 16, 24}) {
      std::string utf8;
      xq::utf8::Append(utf8, cp);
      SCOPED_TRACE(utf8 + " at " + std::to_string(size));
      TTF_Font* font = fonts_.Sized(fonts_.Pick(chain, cp), size);
      // The reference: the glyph rendered alone by SDL_ttf, in 32-bit pixels with alpha in the top
      // byte.
      SurfacePtr alone(TTF_RenderGlyph32_Blended(font, cp, {255, 255, 255, 255}));
      ASSERT_TRUE(alone);
      int aloneRows = 0;
      for (int y = 0; y < alone->h; ++y) {
        // Rows are found through the pitch, which counts bytes and may include padding.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(alone->pixels) + y * alone->pitch);
        bool ink = false;
        for (int x = 0; x < alone->w; ++x) ink = ink || (row[x] >> 24) > 8;
        aloneRows += ink;
      }
      TextRasterizer::Line* line = text.Get(chain, size, size, 1, utf8);
      ASSERT_NE(line, nullptr);
      const Pixels p = Show(text, *line);
      int lineRows = 0;
      for (int y = 0; y < p.height; ++y) {
        bool ink = false;
        // One glyph of at most 24 pixels fits in 40 columns. White on black is about as bright as
        // its alpha, so the threshold of 8 matches the one used for the glyph alone.
        for (int x = 0; x < 40; ++x) ink = ink || p.At(x, y).r > 8;
        lineRows += ink;
      }
      // Fewer rows would mean that the line's picture cuts off the top or bottom of the glyph.
      EXPECT_EQ(lineRows, aloneRows);
    }
  }
}

TEST_F(TextRasterizerTest, GlyphsDrawnSmallerKeepTheLayoutsProportions) {
  TextRasterizer text(target_->renderer(), fonts_);
  const std::u32string u = U"象棋 Cờ tướng 1234";
  TextRasterizer::Line* full = text.Get(fonts_.DefaultChain(), 48, 48, 1, "象棋 Cờ tướng 1234");
  ASSERT_NE(full, nullptr);
  const int fullWidth = full->boxRight - full->boxLeft;
  // Laid out at 48 but drawn at 24, with advances scaled by 0.5. The width has to follow the
  // layout at 48, not the advances of the font at 24, which are rounded separately.
  TextRasterizer::Line* half = text.Get(fonts_.DefaultChain(), 48, 24, 0.5f, "象棋 Cờ tướng 1234");
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(half->boxRight - half->boxLeft, Width(u, 48) / 2.0, 3);  // the layout's, halved
  EXPECT_NEAR(half->boxRight - half->boxLeft, fullWidth / 2.0, 3);
}

TEST_F(TextRasterizerTest, SpacesAtTheEndsOfALineCountInItsBox) {
  TextRasterizer text(target_->renderer(), fonts_);
  const FontLibrary::Chain& chain = fonts_.DefaultChain();
  TextRasterizer::Line* bare = text.Get(chain, 30, 30, 1, "ab");
  ASSERT_NE(bare, nullptr);
  // Copied as numbers because the later calls to Get may drop this line.
  const int bareLeft = bare->boxLeft, bareRight = bare->boxRight;
  EXPECT_GE(bareLeft, 0);  // the ink, past the first side bearing
  const int space = Width(U" ", 30);
  // A space has no ink, so it counts by its advance: a leading one starts the box at 0 and moves
  // the right edge by its width, and a trailing one extends the box to the sum of all advances.
  const struct {
    const char* text;
    int left, right;
  } cases[] = {
      {" ab", 0, space + bareRight},
      {"ab ", bareLeft, Width(U"ab ", 30)},
      {" ab ", 0, Width(U" ab ", 30)},
  };
  for (const auto& c : cases) {
    const TextRasterizer::Line* line = text.Get(chain, 30, 30, 1, c.text);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->boxLeft, c.left) << '"' << c.text << '"';
    EXPECT_EQ(line->boxRight, c.right) << '"' << c.text << '"';
  }
  EXPECT_EQ(text.Get(chain, 30, 30, 1, "   "), nullptr);  // no ink at all
}

TEST_F(TextRasterizerTest, LongLinesComeInPiecesMadeOnlyWhenAskedFor) {
  // A budget of 32 MiB and pieces at most 1000 pixels wide.
  TextRasterizer text(target_->renderer(), fonts_, 32u << 20, 1000);
  const std::string longLine(3000, 'x');
  TextRasterizer::Line* line = text.Get(fonts_.DefaultChain(), 40, 40, 1, longLine);
  ASSERT_NE(line, nullptr);
  // At more than 10 pixels for each x, 3000 of them pass 30,000 pixels, which takes over 30
  // pieces.
  ASSERT_GT(line->pieces.size(), 30u);
  int covered = 0, last = line->boxLeft;
  for (const TextRasterizer::Piece& piece : line->pieces) {
    EXPECT_LE(piece.width, 1000);
    EXPECT_GE(piece.left, last - 3);  // next to each other, glyph overhangs aside
    last = piece.left + piece.width;
    covered += piece.width;
  }
  EXPECT_EQ(last, line->boxRight);
  // Each piece may differ from its advances by up to 3 pixels of overhang.
  EXPECT_NEAR(covered, Width(std::u32string(3000, U'x'), 40), 3 * line->pieces.size());
  // Get only measures and divides the line. The bytes counted are those of textures, at four per
  // pixel, so they appear with the first call to Texture.
  EXPECT_EQ(text.cachedBytes(), 0u);
  ASSERT_NE(text.Texture(*line, 7), nullptr);
  EXPECT_EQ(text.cachedBytes(), size_t(line->pieces[7].width) * size_t(line->height) * 4);
}

TEST_F(TextRasterizerTest, LinesAreCachedPerChainSizeSpacingAndText) {
  TextRasterizer text(target_->renderer(), fonts_);
  const FontLibrary::Chain& chain = fonts_.DefaultChain();
  const TextRasterizer::Line* first = text.Get(chain, 20, 20, 1, "Hello");
  EXPECT_EQ(text.Get(chain, 20, 20, 1, "Hello"), first);
  EXPECT_EQ(text.Get(chain, 20, 20, 1.0001f, "Hello"), first);  // the same to 1/64 pixel
  EXPECT_EQ(text.cachedLines(), 1u);
  // Each call changes one part of the key or more: sizes, drawn size with spacing, spacing alone,
  // then the chain. With the first line that makes five.
  text.Get(chain, 21, 21, 1, "Hello");
  text.Get(chain, 20, 10, 0.5f, "Hello");
  text.Get(chain, 20, 20, 1.1f, "Hello");
  text.Get(fonts_.ChainOf({"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"}), 20, 20, 1,
           "Hello");
  EXPECT_EQ(text.cachedLines(), 5u);
  // Empty text gives null and leaves no entry behind.
  EXPECT_EQ(text.Get(chain, 20, 20, 1, ""), nullptr);
  EXPECT_EQ(text.cachedLines(), 5u);
}

TEST_F(TextRasterizerTest, TheCacheStaysWithinItsBudgetKeepingTheNewestLine) {
  const FontLibrary::Chain& chain = fonts_.DefaultChain();
  TextRasterizer text(target_->renderer(), fonts_, 20 * 1024);
  for (int i = 0; i < 50; ++i) {
    TextRasterizer::Line* line = text.Get(chain, 24, 24, 1, "line " + std::to_string(i));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(text.Texture(*line, 0), nullptr);
    // A single line may exceed the budget: the newest is kept whatever its size, because the
    // caller is still using it.
    EXPECT_TRUE(text.cachedBytes() <= 20 * 1024 || text.cachedLines() == 1);
  }
  EXPECT_LT(text.cachedLines(), 50u);
  const TextRasterizer::Line* newest = text.Get(chain, 24, 24, 1, "line 49");
  EXPECT_EQ(text.Get(chain, 24, 24, 1, "line 49"), newest);
}

TEST_F(TextRasterizerTest, NothingIsDrawnWithoutFonts) {
  // The file does not exist, so the chain has no face to draw with.
  FontLibrary none({.defaultFiles = {"/nonexistent/a.ttf"}});
  TextRasterizer text(target_->renderer(), none);
  EXPECT_EQ(text.Get(none.DefaultChain(), 20, 20, 1, "abc"), nullptr);
}

}  // namespace
}  // namespace rt::sdl::test
