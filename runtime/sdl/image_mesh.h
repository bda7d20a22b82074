#pragma once
// The triangles a picture is drawn with, inside the quad of its draw command: whole, nine-
// sliced, or filled to a fraction. Positions are fractions of the quad (0..1 from its lower
// left corner, so rotation and mirroring come from the quad's corners); texture coordinates are
// fractions of the texture (0..1 from its top left, as its rows are stored).
//
// Radial fills sweep about the quad's centre (360), the middle of an edge (180) or a corner
// (90), in the quad's own proportions, from the side or corner named by the origin:
//   360: 0 bottom, 1 right, 2 top, 3 left;   180: 0 bottom, 1 left, 2 top, 3 right;
//   90: 0 lower left, 1 upper left, 2 upper right, 3 lower right.
// Horizontal fills grow from the left (0) or right (1), vertical ones from the bottom (0) or
// top (1).

#include <vector>

#include "runtime/assets/sprite.h"
#include "runtime/core/math.h"
#include "runtime/ui/image.h"

namespace rt::sdl {

struct MeshVertex {
  Vec2 at;  // in the quad
  Vec2 uv;  // in the texture
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // three per triangle
};

// Where a picture lies in its texture: the texture coordinates of its lower left and upper
// right corners.
struct UvBox {
  Vec2 lowerLeft{0, 1}, upperRight{1, 0};
  Vec2 At(Vec2 fraction) const {
    return {lowerLeft.x + fraction.x * (upperRight.x - lowerLeft.x),
            lowerLeft.y + fraction.y * (upperRight.y - lowerLeft.y)};
  }
};

// A sprite's box in its texture (sprite rectangles count from the texture's top left).
UvBox SpriteUv(const Sprite& sprite);
// A raw image's box: uvRect counts from the texture's lower left.
UvBox RawImageUv(const Rect& uvRect);

Mesh QuadMesh(const UvBox& uv);
// `quadSize`: the quad's size in the units of the sprite's border (canvas units); borders
// that do not fit shrink together.
Mesh SlicedMesh(const UvBox& uv, Vec2 texturePixels, const SpriteBorder& border, Vec2 quadSize);
Mesh FilledMesh(const UvBox& uv, Image::FillMethod method, int origin, bool clockwise,
                float amount);

}  // namespace rt::sdl
