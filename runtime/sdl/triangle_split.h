#pragma once
// SDL's software renderer interpolates a triangle's texture coordinates in 32-bit integers:
// twice the triangle's area in pixels, times the texture's size, times 4 must stay below 2^31,
// or the picture comes out as wrapped stripes and garbage (a full-screen 1024-pixel picture
// at 1080x1920 is already past it). Meshes are therefore cut into smaller triangles before
// they are drawn. Every triangle of a mesh is cut the same number of times (each into four by
// its edge midpoints), so that an edge two triangles share is cut at the same points in both
// and no cracks open between them.

#include <SDL.h>

#include <vector>

namespace rt::sdl {

// Twice the largest area (in square pixels) a triangle may have with a texture of
// `textureSize` pixels on its longer side, with a margin of two.
double LargestSafeDoubleArea(int textureSize);

// Cuts the triangles `indices` (three per triangle, into `vertices`) until each is within
// LargestSafeDoubleArea(textureSize); new vertices are appended, `indices` is rewritten.
// True when it cut any: then draw the triangles one at a time, since SDL takes two neighbours
// that make a rectangle for a picture copy and draws the wrong part of the picture there.
bool SplitLargeTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                         int textureSize);

}  // namespace rt::sdl
