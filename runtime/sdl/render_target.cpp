/*
 * Answers size and pixel queries from the renderer a target holds, and builds the target that
 * draws into a memory surface.
 */
#include "runtime/sdl/render_target.h"

namespace rt::sdl {

SDL_Point RenderTarget::size() const {
  // Starts at 0 by 0 because the result of the query below is not checked.
  SDL_Point size{0, 0};
  SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y);
  return size;
}

std::optional<Pixels> RenderTarget::ReadPixels(std::string* error) const {
  Pixels pixels;
  const SDL_Point s = size();
  pixels.width = s.x;
  pixels.height = s.y;
  pixels.rgba.resize(static_cast<size_t>(s.x) * static_cast<size_t>(s.y) * 4);
  // RGBA32 names a byte order, so the bytes come out as r, g, b, a on any machine, whatever format
  // the target itself uses.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(),
                           s.x * 4) != 0) {
    *error = "cannot read the frame: " + SdlError();
    return std::nullopt;
  }
  return pixels;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height,
                                                         std::string* error) {
  auto target = std::unique_ptr<OffscreenTarget>(new OffscreenTarget());
  target->surface_.reset(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  // Without a surface renderer_ stays null, so the one test below catches both failures.
  if (target->surface_) target->renderer_.reset(SDL_CreateSoftwareRenderer(target->surface_.get()));
  if (!target->renderer_) {
    *error = "cannot make an offscreen picture of " + std::to_string(width) + "x" +
             std::to_string(height) + ": " + SdlError();
    return nullptr;
  }
  return target;
}

}  // namespace rt::sdl
