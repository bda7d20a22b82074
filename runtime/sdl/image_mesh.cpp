/*
 * Builds vertex and index lists for a picture in the unit square, keeping no state between calls.
 * SpriteUv or RawImageUv first turns a rectangle into a UvBox, already flipped so that lowerLeft
 * holds the picture's bottom. Whole and straight fills then go through AddQuad and radial fills
 * through Sector; both read texture coordinates with UvBox::At, so a partly filled picture is
 * cropped rather than squeezed. The sliced mesh works out its own grid, because its texture
 * coordinates need not grow evenly across the quad.
 */
#include "runtime/sdl/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kEpsilon = 1e-6f;

void AddQuad(Mesh& m, const UvBox& uv, Vec2 min, Vec2 max) {
  const int first = int(m.vertices.size());
  for (const Vec2 at : {min, Vec2{min.x, max.y}, max, Vec2{max.x, min.y}})
    m.vertices.push_back({at, uv.At(at)});
  m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Where a ray from `c` (inside the unit square or on its edge) leaves the square.
Vec2 Exit(Vec2 c, double degrees) {
  const double r = degrees * kPi / 180;
  const float dx = float(std::cos(r)), dy = float(std::sin(r));
  float t = 2;  // longer than any ray inside the square
  // The nearest side ends the ray. The epsilon tests skip sides it runs parallel to: from (1, 0)
  // straight up, cos gives about 6e-17, and dividing 1 - c.x = 0 by it would make t zero and end
  // the ray where it began.
  if (dx > kEpsilon) t = std::min(t, (1 - c.x) / dx);
  if (dx < -kEpsilon) t = std::min(t, -c.x / dx);
  if (dy > kEpsilon) t = std::min(t, (1 - c.y) / dy);
  if (dy < -kEpsilon) t = std::min(t, -c.y / dy);
  return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}

// The part of the unit square swept from `start` by `sweep` degrees (negative: clockwise)
// about `c`, as a fan of triangles around c.
Mesh Sector(const UvBox& uv, Vec2 c, double start, double sweep) {
  struct Point {
    double along;  // degrees from the start, in the sweep's direction
    Vec2 at;
  };
  std::vector<Point> rim = {{0, Exit(c, start)}};
  const double direction = sweep < 0 ? -1 : 1;
  for (const Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
    const Vec2 d = corner - c;
    // A centre lying on a corner has no direction to that corner, and the fan already holds it as
    // vertex 0.
    if (std::abs(d.x) < kEpsilon && std::abs(d.y) < kEpsilon) continue;
    const double angle = std::atan2(d.y, d.x) * 180 / kPi;
    // Adding 720 keeps fmod's argument positive for the starts used below. With centre (0.5, 0.5),
    // start -90 and sweep -90, corner (0, 0) lies at -135, so along is 45 and the rim runs (0.5,
    // 0), (0, 0), (0, 0.5).
    const double along = std::fmod(((angle - start) * direction) + 720, 360);
    if (along > 1e-4 && along < std::abs(sweep) - 1e-4) rim.push_back({along, corner});
  }
  std::sort(rim.begin() + 1, rim.end(),
            [](const Point& a, const Point& b) { return a.along < b.along; });
  rim.push_back({std::abs(sweep), Exit(c, start + sweep)});

  Mesh m;
  m.vertices.push_back({c, uv.At(c)});
  for (const Point& p : rim) m.vertices.push_back({p.at, uv.At(p.at)});
  for (int i = 1; i + 1 < int(m.vertices.size()); ++i)
    m.indices.insert(m.indices.end(), {0, i, i + 1});
  return m;
}

}  // namespace

UvBox SpriteUv(const Sprite& sprite) {
  const Texture2D* t = sprite.texture().get();
  if (!t || t->width() <= 0 || t->height() <= 0) return {};
  const float w = float(t->width()), h = float(t->height());
  const Rect r = sprite.rect();
  // v grows downward: a sprite on rows 64 to 96 of a 128-pixel texture gets 0.75 for its bottom
  // and 0.5 for its top.
  return {{r.x / w, (r.y + r.height) / h}, {(r.x + r.width) / w, r.y / h}};
}

UvBox RawImageUv(const Rect& r) {
  return {{r.x, 1 - r.y}, {r.x + r.width, 1 - (r.y + r.height)}};
}

Mesh QuadMesh(const UvBox& uv) {
  Mesh m;
  AddQuad(m, uv, {0, 0}, {1, 1});
  return m;
}

Mesh SlicedMesh(const UvBox& uv, Vec2 texturePixels, const SpriteBorder& border, Vec2 quadSize) {
  if (quadSize.x <= 0 || quadSize.y <= 0 || texturePixels.x <= 0 || texturePixels.y <= 0)
    return QuadMesh(uv);
  // Borders of 10 and 10 on a quad 10 wide give 0.5, so each takes 5 and the middle column has no
  // width; unscaled, the columns would cross.
  const float fitX = std::min(
      1.f, border.left + border.right > 0 ? quadSize.x / (border.left + border.right) : 1.f);
  const float fitY = std::min(
      1.f, border.bottom + border.top > 0 ? quadSize.y / (border.bottom + border.top) : 1.f);
  const float xs[4] = {0, border.left * fitX / quadSize.x, 1 - border.right * fitX / quadSize.x, 1};
  const float ys[4] = {0, border.bottom * fitY / quadSize.y, 1 - border.top * fitY / quadSize.y, 1};
  // The border's share of the picture in texture coordinates (v runs the other way).
  const float du = uv.upperRight.x > uv.lowerLeft.x ? 1.f : -1.f;
  const float dv = uv.upperRight.y > uv.lowerLeft.y ? 1.f : -1.f;
  // The fit is not applied here, so shrunken borders still show their whole part of the texture.
  const float us[4] = {uv.lowerLeft.x, uv.lowerLeft.x + du * border.left / texturePixels.x,
                       uv.upperRight.x - du * border.right / texturePixels.x, uv.upperRight.x};
  const float vs[4] = {uv.lowerLeft.y, uv.lowerLeft.y + dv * border.bottom / texturePixels.y,
                       uv.upperRight.y - dv * border.top / texturePixels.y, uv.upperRight.y};
  Mesh m;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col)
      m.vertices.push_back({{xs[col], ys[row]}, {us[col], vs[row]}});
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int a = row * 4 + col, b = a + 4;
      m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  return m;
}

Mesh FilledMesh(const UvBox& uv, Image::FillMethod method, int origin, bool clockwise,
                float amount) {
  amount = std::clamp(amount, 0.f, 1.f);
  Mesh m;
  if (amount <= 0) return m;
  const double turn = clockwise ? -1 : 1;
  switch (method) {
    case Image::FillMethod::Horizontal:
      AddQuad(m, uv, {origin == 1 ? 1 - amount : 0, 0}, {origin == 1 ? 1 : amount, 1});
      return m;
    case Image::FillMethod::Vertical:
      AddQuad(m, uv, {0, origin == 1 ? 1 - amount : 0}, {1, origin == 1 ? 1 : amount});
      return m;
    case Image::FillMethod::Radial90: {
      static constexpr Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr double kInward[4] = {45, -45, -135, 135};
      const int o = origin & 3;
      // kInward points to the middle of the quarter, so stepping back 45 degrees finds the side to
      // start from. Origin 0, clockwise, at 0.5 starts at 90 and sweeps -45, giving the triangle
      // (0, 0), (0, 1), (1, 1).
      return Sector(uv, kCorner[o], kInward[o] - turn * 45, turn * 90 * amount);
    }
    case Image::FillMethod::Radial180: {
      static constexpr Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr double kInward[4] = {90, 0, -90, 180};
      const int o = origin & 3;
      return Sector(uv, kEdge[o], kInward[o] - turn * 90, turn * 180 * amount);
    }
    case Image::FillMethod::Radial360: {
      static constexpr double kStart[4] = {-90, 0, 90, 180};
      return Sector(uv, {0.5f, 0.5f}, kStart[origin & 3], turn * 360 * amount);
    }
  }
  return m;
}

}  // namespace rt::sdl
