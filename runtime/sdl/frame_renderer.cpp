#include "runtime/sdl/frame_renderer.h"

#include <cmath>

namespace rt::sdl {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), text_(renderer, fonts) {}

bool FrameRenderer::SetClip(const DrawCommand& command, int screenHeight) {
  if (!command.clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }
  const Rect& c = *command.clip;
  const int x0 = int(std::lround(c.x)), x1 = int(std::lround(c.x + c.width));
  const int top = screenHeight - int(std::lround(c.y + c.height));
  const int bottom = screenHeight - int(std::lround(c.y));
  const SDL_Rect rect{x0, top, x1 - x0, bottom - top};
  // SDL takes an empty rectangle as "no clipping".
  if (rect.w <= 0 || rect.h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, &rect);
  return true;
}

void FrameRenderer::Draw(const std::vector<DrawCommand>& commands) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const DrawCommand& command : commands) {
    if (!SetClip(command, height)) continue;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace rt::sdl
