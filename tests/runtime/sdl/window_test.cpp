/*
 * Draws through a window and through an offscreen target, then reads the frame back to check size
 * and colours. Both go through ExpectReadsBack as a RenderTarget.
 */
#include "runtime/sdl/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

using WindowTest = SdlTest;

// Needs a target larger than the box, whose pixels span x 5 to 7 and y 7 to 8: (6, 8) lies inside
// it and the bottom right corner outside.
void ExpectReadsBack(RenderTarget& target, int width, int height) {
  const SDL_Point size = target.size();
  EXPECT_EQ(size.x, width);
  EXPECT_EQ(size.y, height);
  SDL_SetRenderDrawColor(target.renderer(), 10, 200, 30, 255);
  SDL_RenderClear(target.renderer());
  const SDL_Rect box{5, 7, 3, 2};
  SDL_SetRenderDrawColor(target.renderer(), 250, 0, 0, 255);
  SDL_RenderFillRect(target.renderer(), &box);
  std::string error;
  const auto pixels = target.ReadPixels(&error);
  ASSERT_TRUE(pixels) << error;
  ASSERT_EQ(pixels->width, width);
  ASSERT_EQ(pixels->height, height);
  const Pixels::Rgba inside = pixels->At(6, 8), outside = pixels->At(width - 1, height - 1);
  EXPECT_EQ(inside.r, 250);
  EXPECT_EQ(inside.g, 0);
  EXPECT_EQ(outside.g, 200);
  EXPECT_EQ(outside.a, 255);
}

TEST_F(WindowTest, TheOffscreenDriverDrawsWithTheSoftwareRenderer) {
  std::string error;
  // Default options open a window of 540 by 960, as the last check expects.
  auto window = Window::Open({}, &error);
  ASSERT_TRUE(window) << error;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->renderer(), &info);
  EXPECT_STREQ(info.name, "software");
  EXPECT_FALSE(window->pacedByDisplay());
  ExpectReadsBack(*window, 540, 960);
}

TEST_F(WindowTest, AnOffscreenPictureNeedsNoVideoDriver) {
  std::string error;
  // No window is opened first, so the target has to work by itself.
  auto target = OffscreenTarget::Create(64, 32, &error);
  ASSERT_TRUE(target) << error;
  ExpectReadsBack(*target, 64, 32);
}

}  // namespace
}  // namespace rt::sdl::test
