#pragma once
// Draws a display list with an SDL renderer: every picture and line of text as triangles
// through SDL_RenderGeometry, mapped onto the command's four screen corners (so rotation and
// mirroring come for free), masks as clip rectangles, the grey material as a grey copy of the
// texture. What a command draws is read from its graphic: the sprite and fill of an Image,
// the texture of a RawImage, the font of a Text. Graphics of other kinds draw nothing here.
//
// The display list is in screen pixels with the origin at the lower left; SDL's is at the
// upper left.

#include <SDL.h>

#include <vector>

#include "runtime/sdl/font_library.h"
#include "runtime/sdl/image_mesh.h"
#include "runtime/sdl/text_rasterizer.h"
#include "runtime/sdl/texture_cache.h"
#include "runtime/ui/draw_command.h"

namespace rt::sdl {

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Clears the target to `background` and draws the commands in order, later ones over
  // earlier ones.
  void Draw(const std::vector<DrawCommand>& commands, SDL_Color background = {0, 0, 0, 255});

 private:
  // False when the mask leaves nothing of the command to draw.
  bool SetClip(const DrawCommand& command);
  void DrawImage(const DrawCommand& command);
  void DrawRawImage(const DrawCommand& command);
  void DrawText(const DrawCommand& command);
  // The part of the screen the command may draw on, in the display list's pixels.
  Rect Visible(const DrawCommand& command) const;
  // `quad`: the part of the command's quad the mesh spans (fractions of it).
  void DrawMesh(const DrawCommand& command, SDL_Color color, const Mesh& mesh, SDL_Texture* texture,
                Rect quad = {0, 0, 1, 1});

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  TextRasterizer text_;
  TextureCache textures_;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::vector<SDL_Vertex> vertices_;  // reused from command to command
  std::vector<int> indices_;
};

}  // namespace rt::sdl
