/*
 * Encodes texts as QR pictures and checks them both by pixel position and by reading them back
 * with an outside decoder. Each picture goes from the texture to a PNG in a temporary folder and
 * then through zbarimg, so that tool must be installed for the decoding checks to pass. Size,
 * colours and the refusal of overlong text are checked on the texture alone.
 */
#include "framework/util/qr_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/assets/texture.h"
#include "runtime/sdl/pixels.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using Level = QRGenerator::ErrorCorrectionLevel;

rt::sdl::Pixels PixelsOf(const rt::Texture2D& texture) {
  return {texture.width(), texture.height(), texture.pixels()};
}

bool Same(rt::sdl::Pixels::Rgba pixel, rt::sdl::Pixels::Rgba expected) {
  return pixel.r == expected.r && pixel.g == expected.g && pixel.b == expected.b &&
         pixel.a == expected.a;
}

// What zbarimg reads from the picture, or the empty text when it finds no code.
std::string Decode(const rt::Texture2D& texture, const test::TempFolder& folder) {
  const auto file = folder / "code.png";
  std::string error;
  EXPECT_TRUE(rt::sdl::WritePng(file, PixelsOf(texture), &error)) << error;
  // Error output is dropped, so a missing tool looks the same as an unreadable code: an empty
  // text. The one line break the tool adds is cut below so that texts compare exactly.
  const auto result =
      test::RunTool("zbarimg --quiet --raw " + test::ShellQuote(file.string()) + " 2>/dev/null");
  std::string text = result.out;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Fills up to exactly 300 characters with repeating letters, so the text needs a larger code than
// the short sample and is the same on each run.
std::string LongUrl() {
  std::string url = "http://127.0.0.1:8080/bind?token=";
  for (int i = 0; url.size() < 300; ++i) url += static_cast<char>('a' + i % 26);
  return url;
}

TEST(QRGeneratorTest, EveryLevelDecodesBackWithTheQuietZoneAndModuleSize) {
  const test::TempFolder folder("xq-qr");
  const rt::sdl::Pixels::Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
  for (const std::string& text : {std::string("Hi, Go 9!"), LongUrl()}) {
    for (const Level level : {Level::L, Level::M, Level::Q, Level::H}) {
      SCOPED_TRACE(text.substr(0, 12) + " at level " + std::to_string(static_cast<int>(level)));
      const auto code = QRGenerator::EncodeString(text, {0, 0, 0, 1}, rt::Color::White(), level);
      ASSERT_NE(code, nullptr);
      ASSERT_EQ(code->width(), code->height());
      ASSERT_EQ(code->width() % 20, 0);
      // Each module is 20 pixels wide and the quiet zone takes 4 modules on either side. The
      // smallest code has 21 modules, so its picture is (21 + 8) * 20 = 580 pixels wide.
      const int modules = code->width() / 20 - 8;
      // Version n has 17 + 4n modules a side.
      EXPECT_GE(modules, 21);
      EXPECT_EQ((modules - 17) % 4, 0);

      const auto pixels = PixelsOf(*code);
      // Pixels 0 to 79 belong to the quiet zone and 80 to 99 to the first module, so checking the
      // last and first pixel on each side of the border catches a shift by one.
      EXPECT_TRUE(Same(pixels.At(0, 0), white));
      EXPECT_TRUE(Same(pixels.At(4 * 20 - 1, 4 * 20 - 1), white));
      // The finder pattern's top-left module starts right after the quiet zone.
      EXPECT_TRUE(Same(pixels.At(4 * 20, 4 * 20), black));
      EXPECT_TRUE(Same(pixels.At(5 * 20 - 1, 5 * 20 - 1), black));
      EXPECT_EQ(Decode(*code, folder), text);
    }
  }
}

// More error correction leaves less room for data in the same version, so the width may stay equal
// from one level to the next but must not shrink.
TEST(QRGeneratorTest, AHigherLevelNeedsAtLeastAsManyModules) {
  const std::string url = LongUrl();
  int previous = 0;
  for (const Level level : {Level::L, Level::M, Level::Q, Level::H}) {
    const auto code = QRGenerator::EncodeString(url, {0, 0, 0, 1}, rt::Color::White(), level);
    ASSERT_NE(code, nullptr);
    EXPECT_GE(code->width(), previous);
    previous = code->width();
  }
  // The width left over is that of level H, and for a text this long it must be strictly larger
  // than the default one.
  EXPECT_GT(previous, QRGenerator::EncodeString(url)->width());
}

TEST(QRGeneratorTest, TheGivenColoursPaintTheModulesAndTheShortFormsUseLevelL) {
  const test::TempFolder folder("xq-qr");
  const std::string text = "CaseSensitive abc";
  const auto plain = QRGenerator::EncodeString(text);
  const auto coloured =
      QRGenerator::EncodeString(text, rt::Color{0.1f, 0.2f, 0.5f, 1}, rt::Color{1, 0.9f, 0.6f, 1});
  const auto levelL = QRGenerator::EncodeString(text, {0, 0, 0, 1}, rt::Color::White(), Level::L);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(coloured, nullptr);
  ASSERT_NE(levelL, nullptr);
  // Equal pixels show that leaving out the colours and level means black on white at level L.
  EXPECT_EQ(plain->pixels(), levelL->pixels());
  EXPECT_EQ(coloured->width(), plain->width());

  const auto pixels = PixelsOf(*coloured);
  // Colour parts are scaled to 255 and rounded to the nearest: 0.9 gives 229.5 and becomes 230,
  // 0.1 gives 25.5 and becomes 26.
  EXPECT_TRUE(Same(pixels.At(0, 0), {255, 230, 153, 255}));
  EXPECT_TRUE(Same(pixels.At(4 * 20, 4 * 20), {26, 51, 128, 255}));
  // Mixed case is kept as bytes, not folded into the upper-case alphanumeric mode.
  EXPECT_EQ(Decode(*plain, folder), text);
}

// Text that fits no version is reported by a null texture, not by an exception or a cut text, so
// callers have to check the result.
TEST(QRGeneratorTest, ATextTooLongForAnyVersionGivesNoPicture) {
  EXPECT_EQ(
      QRGenerator::EncodeString(std::string(3000, 'x'), {0, 0, 0, 1}, rt::Color::White(), Level::H),
      nullptr);
}

}  // namespace
}  // namespace xq
