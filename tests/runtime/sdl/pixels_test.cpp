/*
 * Writes small RGBA images with WritePng and decodes them with stb_image to compare every byte,
 * then checks that bad sizes and paths are refused with a message.
 */
#include "runtime/sdl/pixels.h"

#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/support/files/temp_folder.h"

namespace rt::sdl::test {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  const xq::test::TempFolder dir_{"rt-png"};
};

TEST_F(PngTest, WritesThePixelsItIsGiven) {
  Pixels p{3, 2, {}};
  for (int i = 0; i < 6; ++i) {
    // The four channels follow different patterns, so swapped channels, pixels or rows would
    // change the bytes. Alpha below 255 shows that colours are not altered by transparency.
    p.rgba.insert(p.rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i), uint8_t(100 + i)});
  }
  std::string error;
  ASSERT_TRUE(WritePng(dir_ / "out.png", p, &error)) << error;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load((dir_ / "out.png").c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<uint8_t>(data, data + 24), p.rgba);
  stbi_image_free(data);
  EXPECT_FALSE(fs::exists(dir_ / "out.png.partial"));
}

TEST_F(PngTest, RefusesWhatItCannotWrite) {
  std::string error;
  EXPECT_FALSE(WritePng(dir_ / "none.png", Pixels{}, &error));
  EXPECT_FALSE(error.empty());
  // Four pixels need 16 bytes; this is one short.
  const Pixels wrongSize{2, 2, std::vector<uint8_t>(15)};
  EXPECT_FALSE(WritePng(dir_ / "short.png", wrongSize, &error));
  const Pixels ok{1, 1, std::vector<uint8_t>(4, 255)};
  // Cleared so that a message left from the earlier refusals cannot satisfy the search for the
  // path.
  error.clear();
  EXPECT_FALSE(WritePng(dir_ / "missing" / "folder.png", ok, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "short.png"));
}

}  // namespace
}  // namespace rt::sdl::test
