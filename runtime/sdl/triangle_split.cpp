/*
 * Measures the mesh's largest triangle, derives from it how many rounds of cutting bring it within
 * the limit, and applies that many rounds to the whole mesh. Each round appends midpoints to the
 * vertices and replaces the index list, so the next round works on the smaller triangles.
 */
#include "runtime/sdl/triangle_split.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {
namespace {

double DoubleArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  // The absolute value makes the winding irrelevant.
  return std::abs(double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
                  double(c.position.x - a.position.x) * double(b.position.y - a.position.y));
}

Uint8 Mean(Uint8 a, Uint8 b) {
  return Uint8((int(a) + int(b) + 1) / 2);
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  // Sums are commutative in floating point, so both triangles of an edge get the same point.
  return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
          {Mean(a.color.r, b.color.r), Mean(a.color.g, b.color.g), Mean(a.color.b, b.color.b),
           Mean(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

}  // namespace

double LargestSafeDoubleArea(int textureSize) {
  // For 1024 pixels this gives 262144; sizes under 256 count as 256.
  return double(1u << 31) / 4.0 / double(std::max(textureSize, 256)) / 2.0;
}

bool SplitLargeTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                         int textureSize) {
  double largest = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    largest =
        std::max(largest, DoubleArea(vertices[size_t(indices[i])], vertices[size_t(indices[i + 1])],
                                     vertices[size_t(indices[i + 2])]));
  }
  const double limit = LargestSafeDoubleArea(textureSize);
  int levels = 0;
  // A cut quarters the area. Half of a 1080x1920 rectangle has a double area of 2073600; against
  // 262144 it goes to 518400, then 129600, so two levels.
  for (double area = largest; area > limit; area /= 4) ++levels;
  for (int level = 0; level < levels; ++level) {
    std::vector<int> cut;
    cut.reserve(indices.size() * 4);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      const int ab = int(vertices.size());
      vertices.push_back(Midpoint(vertices[size_t(a)], vertices[size_t(b)]));
      const int bc = int(vertices.size());
      vertices.push_back(Midpoint(vertices[size_t(b)], vertices[size_t(c)]));
      const int ca = int(vertices.size());
      vertices.push_back(Midpoint(vertices[size_t(c)], vertices[size_t(a)]));
      // Three corner triangles and the middle one, all wound like the original and kept together,
      // so the mesh's drawing order holds.
      cut.insert(cut.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    indices = std::move(cut);
  }
  return levels > 0;
}

}  // namespace rt::sdl
