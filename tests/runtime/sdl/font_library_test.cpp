/*
 * Checks how `FontLibrary` builds chains of font faces, picks one face for each character and
 * measures text with it. A chain is made from a list of font files followed by the defaults;
 * `Pick` chooses a face in it, and `FileOf`, `Sized`, `Advance` and `Metrics` work from there. The
 * tests open real font files at fixed paths, so those fonts must be installed.
 */
#include "runtime/sdl/font_library.h"

#include <gtest/gtest.h>

#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

using FontLibraryTest = SdlTest;

TEST_F(FontLibraryTest, PicksTheFaceByScriptNotByCoverageAlone) {
  FontLibrary fonts;
  const FontLibrary::Chain& chain = fonts.DefaultChain();
  ASSERT_EQ(chain.faces.size(), 2u);
  struct Case {
    char32_t codePoint;
    const char* file;
  } cases[] = {
      {U'象', kCjkFontFile},    {U'棋', kCjkFontFile},
      {0xFF0C, kCjkFontFile},                              // full-width comma
      {U'C', kLatinFontFile},   {0x1EDD, kLatinFontFile},  // ờ, also in the CJK face
      {0x1EE1, kLatinFontFile}, {U'ư', kLatinFontFile},
      {U' ', kLatinFontFile},
  };
  for (const Case& c : cases) {
    const FontLibrary::FaceId face = fonts.Pick(chain, c.codePoint);
    // A negative face means that none was found, and `FileOf` has nothing to look up then.
    ASSERT_GE(face, 0);
    EXPECT_EQ(fonts.FileOf(face), c.file) << "U+" << std::hex << uint32_t(c.codePoint);
  }
}

TEST_F(FontLibraryTest, AMissingCjkFontWarnsOnceAndLatinTakesEverything) {
  FontLibrary fonts({.defaultFiles = {kLatinFontFile, "/nonexistent/cjk.ttc"}});
  const FontLibrary::Chain& chain = fonts.DefaultChain();
  // The `chain` reference is read again after this call, so adding a chain must not move the
  // earlier ones.
  fonts.ChainOf({kLatinFontFile});  // a second chain that meets the missing file again
  ASSERT_EQ(chain.faces.size(), 1u);
  // With no CJK face in the chain the character still gets a face, not -1.
  EXPECT_EQ(fonts.FileOf(fonts.Pick(chain, U'象')), kLatinFontFile);
  int warnings = 0;
  for (const LogLine& line : capture_->Lines()) {
    if (line.level == LogLevel::Warning &&
        line.text.find("/nonexistent/cjk.ttc") != std::string::npos)
      ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(FontLibraryTest, NoUsableFontGivesAnEmptyChain) {
  FontLibrary fonts({.defaultFiles = {"/nonexistent/a.ttf"}});
  EXPECT_TRUE(fonts.DefaultChain().faces.empty());
  // An empty chain is a valid result: picking gives -1 and the line height is 0, with no failure.
  EXPECT_EQ(fonts.Pick(fonts.DefaultChain(), U'A'), -1);
  EXPECT_EQ(fonts.Metrics(fonts.DefaultChain(), 20).lineSkip, 0);
}

TEST_F(FontLibraryTest, AFontsOwnFilesComeFirstThenTheDefaults) {
  const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  FontLibrary fonts;
  const FontLibrary::Chain& chain = fonts.ChainOf({serif, kLatinFontFile});
  // The serif face, the Latin face and the CJK default make three.
  ASSERT_EQ(chain.faces.size(), 3u);  // the Latin default is not repeated
  EXPECT_EQ(fonts.FileOf(chain.faces[0]), serif);
  EXPECT_EQ(fonts.FileOf(fonts.Pick(chain, U'A')), serif);
  EXPECT_EQ(fonts.FileOf(fonts.Pick(chain, U'象')), kCjkFontFile);
  // Comparing addresses shows that the same list returns the stored chain and does not build
  // another.
  EXPECT_EQ(&fonts.ChainOf({serif, kLatinFontFile}), &chain);
}

TEST_F(FontLibraryTest, MetricsTakeTheLargestFaceOfTheChain) {
  FontLibrary fonts;
  const FontLibrary::Chain& chain = fonts.DefaultChain();
  const FontLibrary::LineMetrics m = fonts.Metrics(chain, 40);
  for (const FontLibrary::FaceId face : chain.faces) {
    TTF_Font* font = fonts.Sized(face, 40);
    ASSERT_NE(font, nullptr);
    // Lines may mix faces, so the line must be tall enough for the tallest of them.
    EXPECT_GE(m.ascent, TTF_FontAscent(font));
    EXPECT_GE(m.lineSkip, TTF_FontLineSkip(font));
  }
  const FontLibrary::FaceId cjk = fonts.Pick(chain, U'象');
  EXPECT_NEAR(fonts.Advance(cjk, 40, U'象'), 40, 2);  // a CJK character is one em wide
  // Advances belong to the single character: a wide letter must move the pen further than a narrow
  // one.
  EXPECT_GT(fonts.Advance(fonts.Pick(chain, U'A'), 40, U'A'),
            fonts.Advance(fonts.Pick(chain, U'i'), 40, U'i'));
}

// The regional faces of one collection draw the same character differently, so the index
// must reach the face opened at every size, not just the probe.
TEST_F(FontLibraryTest, AnIndexAfterHashOpensThatFaceOfACollection) {
  const std::string collection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  FontLibrary fonts;
  struct Case {
    std::string entry;
    const char* family;
  } cases[] = {
      {collection, "Noto Sans CJK JP"},
      {collection + "#2", "Noto Sans CJK SC"},
      {collection + "#3", "Noto Sans CJK TC"},
  };
  for (const Case& c : cases) {
    const FontLibrary::Chain& chain = fonts.ChainOf({c.entry});
    const FontLibrary::FaceId face = fonts.Pick(chain, U'骨');
    ASSERT_GE(face, 0) << c.entry;
    // The suffix is part of the face's identity; without it all three entries would name the same
    // file.
    EXPECT_EQ(fonts.FileOf(face), c.entry);
    TTF_Font* sized = fonts.Sized(face, 31);
    ASSERT_NE(sized, nullptr);
    // The family name is read from the font opened at size 31, so it proves which face was loaded
    // there. An entry without a suffix opens the first face, the Japanese one.
    EXPECT_STREQ(TTF_FontFaceFamilyName(sized), c.family) << c.entry;
  }
}

}  // namespace
}  // namespace rt::sdl::test
