// The table drawn by the desktop backend: the start position laid out through the piece views
// shows a drawn piece on each of the 32 squares. XQ_TABLE_PICTURES names a folder to keep
// the pictures in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/assets/texture.h"
#include "runtime/sdl/capture.h"
#include "table/game/chess_player.h"
#include "tests/support/files/temp_folder.h"
#include "tests/table/table_fixture.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

// The picture goes through the PNG file and back, so the pixels compared are the ones kept on
// disk. A failed capture throws, which fails the test with the backend's message.
std::shared_ptr<rt::Texture2D> Capture(test::TableWorld& t, const fs::path& file) {
  std::string error;
  if (!rt::sdl::CaptureToPng(t.world().world(), file, &error)) throw std::runtime_error(error);
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string data = text.str();
  const std::vector<uint8_t> bytes(data.begin(), data.end());
  return rt::Texture2D::Decode(file.string(), bytes);
}

// The mean difference of the colour channels over the square of `half` around the point.
double Difference(const rt::Texture2D& a, const rt::Texture2D& b, rt::Vec2 screen, float half) {
  // Both pictures are read with the size of `a`, so they must have equal dimensions. A `half` of
  // 31.2 covers offsets -31 to 31, a square of 63 by 63 pixels; points outside the picture are
  // left out of the mean.
  long total = 0, n = 0;
  for (int dy = -static_cast<int>(half); dy <= half; ++dy)
    for (int dx = -static_cast<int>(half); dx <= half; ++dx) {
      // Rows run from the top; screen points from the bottom.
      const int x = static_cast<int>(screen.x) + dx,
                y = a.height() - 1 - static_cast<int>(screen.y) - dy;
      if (x < 0 || y < 0 || x >= a.width() || y >= a.height()) continue;
      // Four bytes per pixel, of which the fourth is not compared: at width 1080, x 10 and y 2
      // start at byte (2160 + 10) * 4 = 8680.
      const size_t i = (static_cast<size_t>(y) * a.width() + x) * 4;
      for (int c = 0; c < 3; ++c) total += std::abs(a.pixels()[i + c] - b.pixels()[i + c]);
      ++n;
    }
  // Each pixel adds three channel differences, hence 3 * n. A square wholly outside the picture
  // gives 0, which fails the caller's threshold.
  return n ? double(total) / (3 * n) : 0;
}

// Red, green and blue of the characters on the red pieces; kInk is the same for the black pieces.
constexpr int kLacquer[3] = {163, 48, 42};
constexpr int kInk[3] = {35, 28, 23};

// Pixels of the carving's colour in the square of `half` around the point.
int InkAround(const rt::Texture2D& picture, rt::Vec2 screen, float half, const int (&ink)[3]) {
  int count = 0;
  for (int dy = -static_cast<int>(half); dy <= half; ++dy)
    for (int dx = -static_cast<int>(half); dx <= half; ++dx) {
      const int x = static_cast<int>(screen.x) + dx,
                y = picture.height() - 1 - static_cast<int>(screen.y) - dy;
      if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
      const size_t i = (static_cast<size_t>(y) * picture.width() + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(picture.pixels()[i + c] - ink[c]);
      // The limit is on the three channel distances added up, which admits blended edges: a pixel
      // 20 off in each channel sums to 60 and counts, one 30 off sums to 90 and does not.
      if (d < 90) ++count;
    }
  return count;
}

class BoardPicture : public ::testing::TestWithParam<rt::test::ScreenSize> {};

TEST_P(BoardPicture, TheStartPositionShowsEveryPiece) {
  test::TempFolder temp;
  const char* keep = std::getenv("XQ_TABLE_PICTURES");
  const fs::path folder = keep ? fs::path(keep) : temp.path();
  const rt::test::ScreenSize size = GetParam();
  // The size in the file name, such as table_bare_1080x1920.png, stops the two screen sizes from
  // overwriting each other in a kept folder.
  const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
  test::TableWorld t(size);
  t.chess().PlayerOf(0)->Reset();
  t.chess().PlayerOf(1)->Reset();
  t.world().Step(1);
  // The empty board is captured first as the reference; whatever differs around a piece afterwards
  // was drawn by laying out the position.
  auto bare = Capture(t, folder / ("table_bare_" + tag + ".png"));
  t.LayOutPosition();
  t.world().Step(1);
  auto laid = Capture(t, folder / ("table_start_" + tag + ".png"));
  ASSERT_TRUE(bare && laid);
  // The board's scale turns its units into screen pixels. At 0.3 of a square each way, the sample
  // spans 0.6 of the square's width, so neighbouring pieces stay out of it.
  const float half = 0.3f * t.board().squareSizeX * t.board().transform()->lossyScale().x;
  int pieces = 0;
  // The array has 256 cells, more than the 90 squares of the board; cells without a piece hold
  // zero and are skipped.
  for (int sq = 0; sq < 256; ++sq) {
    if (!t.chess().Pos.squares[sq]) continue;
    ++pieces;
    const rt::Vec2 centre = t.chess().PieceMap[sq]->transform()->TransformPoint({0, 0});
    EXPECT_GT(Difference(*bare, *laid, centre, half), 12) << "square " << sq;
    // Red piece codes lie below 16 and black ones from 16 up, which decides the character colour
    // to look for.
    const bool red = t.chess().Pos.squares[sq] < 16;
    EXPECT_GT(InkAround(*laid, centre, half, red ? kLacquer : kInk), 20)
        << "no character on " << sq;
  }
  // Without this count the test would pass on an empty position, since the loop would then check
  // nothing.
  EXPECT_EQ(pieces, 32);
}

// One portrait and one landscape screen. The name generator makes a failure show its size, as in
// 1080x1920, instead of an index.
INSTANTIATE_TEST_SUITE_P(Screens, BoardPicture,
                         ::testing::Values(rt::test::ScreenSize{1080, 1920},
                                           rt::test::ScreenSize{1920, 1080}),
                         [](const auto& screen) {
                           return std::to_string(screen.param.width) + "x" +
                                  std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace xq
