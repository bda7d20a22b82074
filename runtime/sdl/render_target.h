#pragma once
// Where frames are drawn: a window (window.h) or a picture in memory that no display ever
// shows (headless screenshots). Both draw through an SDL renderer whose output size is the
// runtime's screen size in pixels.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "runtime/sdl/pixels.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;

  SDL_Renderer* renderer() const { return renderer_.get(); }
  // Output size in pixels.
  SDL_Point size() const;
  // The frame drawn so far. Read it before Present: afterwards the back buffer is undefined.
  std::optional<Pixels> ReadPixels(std::string* error) const;
  virtual void Present() { SDL_RenderPresent(renderer_.get()); }
  // Whether Present waits for the display, so that the loop need not cap its own rate.
  virtual bool pacedByDisplay() const { return false; }

 protected:
  RendererPtr renderer_;
};

// Renders into a surface of a fixed size with SDL's software renderer; needs no video driver.
class OffscreenTarget final : public RenderTarget {
 public:
  // nullptr, with the reason in *error, when it cannot be made.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string* error);
  // The renderer draws into the surface, so it goes first.
  ~OffscreenTarget() override { renderer_.reset(); }

 private:
  OffscreenTarget() = default;

  SurfacePtr surface_;
};

}  // namespace rt::sdl
