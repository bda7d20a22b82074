#pragma once
// Draws a display list with an SDL renderer: every graphic as triangles through
// SDL_RenderGeometry (so rotation and mirroring come for free), masks as clip rectangles.
// The display list is in screen pixels with the origin at the lower left; SDL's is at the
// upper left.

#include <SDL.h>

#include <vector>

#include "runtime/sdl/font_library.h"
#include "runtime/sdl/text_rasterizer.h"
#include "runtime/ui/draw_command.h"

namespace rt::sdl {

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Clears the target and draws the commands in order, later ones over earlier ones.
  void Draw(const std::vector<DrawCommand>& commands);

 private:
  // False when the mask leaves nothing of the command to draw.
  bool SetClip(const DrawCommand& command, int screenHeight);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  TextRasterizer text_;
};

}  // namespace rt::sdl
