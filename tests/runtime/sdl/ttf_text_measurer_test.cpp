/*
 * Checks that text is measured with the same faces and whole-pixel sizes that draw it, so wrapped
 * lines fit when shown. A null font stands for the default chain, and without any usable face the
 * measurer falls back to the headless metric.
 */
#include "runtime/sdl/ttf_text_measurer.h"

#include <gtest/gtest.h>

#include "runtime/assets/font.h"
#include "runtime/ui/text_layout.h"
#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

using TtfTextMeasurerTest = SdlTest;

TEST_F(TtfTextMeasurerTest, MeasuresWithTheFaceThatDrawsEachCodePoint) {
  FontLibrary fonts;
  TtfTextMeasurer measurer(fonts);
  const FontLibrary::Chain& chain = fonts.DefaultChain();
  for (const char32_t cp : {U'象', U'A', U'ờ', U' '}) {
    const FontLibrary::FaceId face = fonts.Pick(chain, cp);
    // The size is rounded before measuring: 30.4 uses the font at 30.
    EXPECT_EQ(measurer.Advance(nullptr, 30.4f, cp), float(fonts.Advance(face, 30, cp)));
  }
  EXPECT_EQ(measurer.LineHeight(nullptr, 30), float(fonts.Metrics(chain, 30).lineSkip));

  const Font serif("Serif", {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"});
  const FontLibrary::Chain& serifChain = fonts.ChainOf(serif.files());
  EXPECT_EQ(measurer.Advance(&serif, 30, U'W'),
            float(fonts.Advance(serifChain.faces[0], 30, U'W')));
  // Guards against the given font being ignored in favour of the default chain.
  EXPECT_NE(measurer.Advance(&serif, 30, U'W'), measurer.Advance(nullptr, 30, U'W'));
}

TEST_F(TtfTextMeasurerTest, WrapsMixedTextToTheRealWidths) {
  FontLibrary fonts;
  TtfTextMeasurer measurer(fonts);
  // The two Chinese characters take about 64 of the 90 pixels and the next word does not fit. The
  // space at the break is left out of the line's text.
  const TextLayout layout =
      LayoutText(measurer, "象棋 Cờ tướng", {.fontSize = 32, .wrap = true}, 90, 1000);
  ASSERT_GE(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].text, "象棋");
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 90);
}

TEST_F(TtfTextMeasurerTest, WithoutFontsItMeasuresLikeTheHeadlessMetric) {
  FontLibrary none({.defaultFiles = {"/nonexistent/a.ttf"}});
  TtfTextMeasurer measurer(none);
  HeadlessTextMeasurer headless;
  EXPECT_EQ(measurer.Advance(nullptr, 20, U'象'), headless.Advance(nullptr, 20, U'象'));
  EXPECT_EQ(measurer.LineHeight(nullptr, 20), headless.LineHeight(nullptr, 20));
}

}  // namespace
}  // namespace rt::sdl::test
