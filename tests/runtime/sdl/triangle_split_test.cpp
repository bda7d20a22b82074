#include "runtime/sdl/triangle_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "runtime/sdl/render_target.h"
#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

SDL_Vertex V(float x, float y, float u, float v) {
  return {{x, y}, {255, 255, 255, 255}, {u, v}};
}

// A screen-filling picture of two triangles, as the renderer sends an image.
struct Quad {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices = {0, 1, 2, 0, 2, 3};
  Quad(float w, float h) : vertices{V(0, 0, 0, 0), V(w, 0, 1, 0), V(w, h, 1, 1), V(0, h, 0, 1)} {}
};

double DoubleArea(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, size_t t) {
  const SDL_FPoint a = v[size_t(idx[t])].position, b = v[size_t(idx[t + 1])].position,
                   c = v[size_t(idx[t + 2])].position;
  return std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
}

TEST(SplitLargeTriangles, CutsUntilEveryTriangleIsSafeAndKeepsTheCoveredArea) {
  struct Case {
    float w, h;
    int textureSize;
    size_t triangles;
  } cases[] = {
      {64, 64, 64, 2},         // small: untouched
      {1080, 1920, 8, 2 * 4},  // a stretched solid colour still counts as 256 px wide
      {1080, 1920, 1024, 2 * 16},
      {2160, 3840, 2048, 2 * 64},
  };
  for (const Case& c : cases) {
    Quad q(c.w, c.h);
    SplitLargeTriangles(q.vertices, q.indices, c.textureSize);
    ASSERT_EQ(q.indices.size(), c.triangles * 3) << c.w << "x" << c.h << " " << c.textureSize;
    double total = 0;
    for (size_t t = 0; t < q.indices.size(); t += 3) {
      const double area = DoubleArea(q.vertices, q.indices, t);
      EXPECT_LE(area, LargestSafeDoubleArea(c.textureSize));
      total += area;
    }
    EXPECT_NEAR(total, 2.0 * c.w * c.h, 1e-3 * c.w * c.h);
  }
}

// The two triangles of a quad share their diagonal: both must cut it at the same points, or
// the rasteriser leaves pixels between them.
TEST(SplitLargeTriangles, ASharedEdgeIsCutAtTheSamePointsFromBothSides) {
  Quad q(1080, 1920);
  SplitLargeTriangles(q.vertices, q.indices, 1024);
  std::map<std::pair<float, float>, int> uses;
  for (const int i : q.indices) {
    const SDL_FPoint p = q.vertices[size_t(i)].position;
    ++uses[{p.x, p.y}];
  }
  // Every point strictly inside the diagonal is a corner of triangles on both sides.
  for (const auto& [p, count] : uses) {
    const float t = p.first / 1080;
    if (t > 0 && t < 1 && std::abs(p.second - t * 1920) < 1e-3f) {
      EXPECT_EQ(count, 6) << t;
    }
  }
}

using SplitDrawTest = SdlTest;

// A full-screen 1024-pixel picture at 1080x1920 comes out whole: red on its left, blue on its
// right, nothing else anywhere.
TEST_F(SplitDrawTest, ALargePictureOnALargeScreenIsDrawnWhole) {
  std::string error;
  auto target = OffscreenTarget::Create(1080, 1920, &error);
  ASSERT_TRUE(target) << error;
  SDL_Renderer* r = target->renderer();
  TexturePtr texture(
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1024, 1024));
  ASSERT_TRUE(texture);
  std::vector<uint8_t> px(1024 * 1024 * 4);
  for (size_t i = 0; i < 1024 * 1024; ++i) {
    const bool right = i % 1024 >= 512;
    px[i * 4] = right ? 0 : 255, px[i * 4 + 2] = right ? 255 : 0, px[i * 4 + 3] = 255;
  }
  SDL_UpdateTexture(texture.get(), nullptr, px.data(), 1024 * 4);
  Quad q(1080, 1920);
  ASSERT_TRUE(SplitLargeTriangles(q.vertices, q.indices, 1024));
  // Cut triangles go one at a time: SDL pairs neighbours that make a rectangle and then draws
  // the pair's picture wrongly.
  for (size_t i = 0; i < q.indices.size(); i += 3) {
    SDL_RenderGeometry(r, texture.get(), q.vertices.data(), int(q.vertices.size()),
                       q.indices.data() + i, 3);
  }
  auto pixels = target->ReadPixels(&error);
  ASSERT_TRUE(pixels) << error;
  int wrong = 0;
  for (int y = 0; y < 1920; y += 7) {
    for (int x = 0; x < 1080; x += 7) {
      if (std::abs(x - 540) < 3) continue;  // the seam between the halves is filtered
      const auto p = pixels->At(x, y);
      const bool right = x > 540;
      if (std::abs(p.r - (right ? 0 : 255)) > 8 || std::abs(p.b - (right ? 255 : 0)) > 8) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace rt::sdl::test
