/*
 * Checks the geometry behind images: texture boxes for sprites and raw images, sliced meshes and
 * partly filled quads. Positions cover a unit quad with y going up while texture v goes down, so a
 * box's lower left has the larger v. Measure reduces a mesh to its area and centroid, which lets
 * the fill tests judge a shape whatever triangles it is cut into. The slicing test, in contrast,
 * depends on the exact order of the vertices.
 */
#include "runtime/sdl/image_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/assets/texture.h"

namespace rt::sdl::test {
namespace {

using Fill = Image::FillMethod;

struct Coverage {
  double area = 0;
  Vec2 centroid{};
};

// Takes each triangle's area as absolute, so winding does not matter, but overlapping triangles
// are counted twice and show up as too large a total. The centroid is the mean of the triangles'
// centres weighted by area.
Coverage Measure(const Mesh& m) {
  Coverage c;
  double cx = 0, cy = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec2 a = m.vertices[size_t(m.indices[i])].at, b = m.vertices[size_t(m.indices[i + 1])].at,
               d = m.vertices[size_t(m.indices[i + 2])].at;
    const double area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    c.area += area;
    cx += area * (a.x + b.x + d.x) / 3;
    cy += area * (a.y + b.y + d.y) / 3;
  }
  // A mesh without area keeps the default centroid instead of dividing by zero.
  if (c.area > 0) c.centroid = {float(cx / c.area), float(cy / c.area)};
  return c;
}

TEST(ImageMesh, SpritesAndRawImagesFindTheirPartOfTheTexture) {
  auto texture = std::make_shared<Texture2D>("t", 100, 200, std::vector<uint8_t>(100 * 200 * 4));
  // The sprite's rows count from the top: y 20 to 60 of 200 gives v 0.1 at its top and 0.3 at its
  // bottom, and x 10 to 40 of 100 gives u 0.1 to 0.4.
  const Sprite sprite("A:s", texture, {10, 20, 30, 40});
  const UvBox s = SpriteUv(sprite);
  EXPECT_EQ(s.lowerLeft, (Vec2{0.1f, 0.3f}));
  EXPECT_EQ(s.upperRight, (Vec2{0.4f, 0.1f}));
  const UvBox r = RawImageUv({0.5f, 0.25f, 0.5f, 0.5f});
  EXPECT_EQ(r.lowerLeft, (Vec2{0.5f, 0.75f}));
  EXPECT_EQ(r.upperRight, (Vec2{1, 0.25f}));
  const Mesh q = QuadMesh(s);
  EXPECT_EQ(Measure(q).area, 1);
  EXPECT_EQ(q.vertices[0].uv, s.lowerLeft);  // the quad's lower left shows the sprite's
}

TEST(ImageMesh, SlicedBordersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
  const UvBox uv;  // the whole texture
  const SpriteBorder border{10, 10, 10, 10};
  const Mesh wide = SlicedMesh(uv, {40, 40}, border, {100, 50});
  // A grid of 4 by 4 corners makes nine cells, and two triangles each give 54 indices.
  ASSERT_EQ(wide.vertices.size(), 16u);
  EXPECT_EQ(wide.indices.size(), 54u);
  EXPECT_NEAR(Measure(wide).area, 1, 1e-6);
  // The same 10-pixel border is 10/100 of the width, 10/50 of the height and 10/40 of the texture.
  // Vertices go row by row from the bottom, so i walks the bottom row and i * 4 the left column.
  const float xs[4] = {0, 0.1f, 0.9f, 1}, ys[4] = {0, 0.2f, 0.8f, 1}, us[4] = {0, 0.25f, 0.75f, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(wide.vertices[size_t(i)].at.x, xs[i], 1e-6);
    EXPECT_NEAR(wide.vertices[size_t(i * 4)].at.y, ys[i], 1e-6);
    EXPECT_NEAR(wide.vertices[size_t(i)].uv.x, us[i], 1e-6);
  }
  EXPECT_NEAR(wide.vertices[4].uv.y, 0.75f, 1e-6);  // one border up from the bottom row

  // Two 10-pixel borders cannot fit in a width of 10, so each is halved to 5 and they meet at 0.5,
  // leaving the middle column no width.
  const Mesh narrow = SlicedMesh(uv, {40, 40}, border, {10, 50});
  EXPECT_NEAR(narrow.vertices[1].at.x, 0.5f, 1e-6);
  EXPECT_NEAR(narrow.vertices[2].at.x, 0.5f, 1e-6);
}

TEST(ImageMesh, FillsCoverTheirAmountFromTheirOrigin) {
  struct Case {
    Fill method;
    // The meaning depends on the method: 1 is the right edge for Radial360 but the left edge for
    // Radial180.
    int origin;
    bool clockwise;
    float amount;
    double area;    // of the unit quad
    Vec2 centroid;  // roughly where the filled part lies
  } cases[] = {
      {Fill::Horizontal, 0, true, 0.3f, 0.3, {0.15f, 0.5f}},
      {Fill::Horizontal, 1, true, 0.3f, 0.3, {0.85f, 0.5f}},
      {Fill::Vertical, 0, true, 0.5f, 0.5, {0.5f, 0.25f}},
      {Fill::Vertical, 1, true, 0.5f, 0.5, {0.5f, 0.75f}},
      // A quarter turn from the bottom, clockwise, sweeps the lower left quarter.
      {Fill::Radial360, 0, true, 0.25f, 0.25, {0.25f, 0.25f}},
      {Fill::Radial360, 0, false, 0.25f, 0.25, {0.75f, 0.25f}},
      {Fill::Radial360, 2, true, 0.25f, 0.25, {0.75f, 0.75f}},
      {Fill::Radial360, 1, true, 0.5f, 0.5, {0.5f, 0.25f}},
      {Fill::Radial360, 3, false, 0.5f, 0.5, {0.5f, 0.25f}},
      {Fill::Radial360, 0, true, 1, 1, {0.5f, 0.5f}},
      // Half of a half turn about the bottom edge: the left half, clockwise from the left.
      {Fill::Radial180, 0, true, 0.5f, 0.5, {0.25f, 0.5f}},
      {Fill::Radial180, 0, false, 0.5f, 0.5, {0.75f, 0.5f}},
      {Fill::Radial180, 1, true, 0.5f, 0.5, {0.5f, 0.75f}},
      {Fill::Radial180, 3, true, 1, 1, {0.5f, 0.5f}},
      // Half of a quarter turn about the lower left corner: the triangle above the diagonal.
      {Fill::Radial90, 0, true, 0.5f, 0.5, {1 / 3.f, 2 / 3.f}},
      {Fill::Radial90, 0, false, 0.5f, 0.5, {2 / 3.f, 1 / 3.f}},
      {Fill::Radial90, 2, true, 0.5f, 0.5, {2 / 3.f, 1 / 3.f}},
      {Fill::Radial90, 3, true, 1, 1, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    const Coverage got = Measure(FilledMesh({}, c.method, c.origin, c.clockwise, c.amount));
    SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin
                                    << (c.clockwise ? " cw " : " ccw ") << c.amount);
    EXPECT_NEAR(got.area, c.area, 1e-4);
    EXPECT_NEAR(got.centroid.x, c.centroid.x, 0.02);
    EXPECT_NEAR(got.centroid.y, c.centroid.y, 0.02);
  }
  EXPECT_TRUE(FilledMesh({}, Fill::Radial360, 0, true, 0).indices.empty());
}

TEST(ImageMesh, FilledTextureCoordinatesFollowThePositions) {
  const UvBox uv{{0.2f, 0.8f}, {0.6f, 0.4f}};
  // These fills cut the quad at 0.7, which makes vertices away from its corners; their coordinates
  // must be interpolated too.
  for (const Fill method : {Fill::Horizontal, Fill::Radial360, Fill::Radial90}) {
    for (const MeshVertex& v : FilledMesh(uv, method, 1, true, 0.7f).vertices) {
      EXPECT_NEAR(v.uv.x, 0.2f + 0.4f * v.at.x, 1e-6);
      EXPECT_NEAR(v.uv.y, 0.8f - 0.4f * v.at.y, 1e-6);
    }
  }
}

}  // namespace
}  // namespace rt::sdl::test
