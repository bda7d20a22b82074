#pragma once
// The desktop window and its renderer.
//
// Under the offscreen video driver (CI, no display server) the renderer is SDL's software one
// unless SDL_RENDER_DRIVER names another: the driver's default is OpenGL, which a machine
// without a GPU may lack, and the software renderer reads back exactly what it drew. Its frame
// goes to the driver's framebuffer directly, never through an OpenGL texture.

#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/sdl/render_target.h"
#include "runtime/sdl/subsystem.h"

namespace rt::sdl {

struct WindowOptions {
  std::string title = "xiangqi";
  int width = 540, height = 960;  // phone-like; the window may be resized
  bool vsync = true;
};

class Window final : public RenderTarget {
 public:
  // nullptr, with the reason in *error, when no window can be opened.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window() override { renderer_.reset(); }

  SDL_Window* window() const { return window_.get(); }
  Uint32 id() const { return SDL_GetWindowID(window_.get()); }
  bool pacedByDisplay() const override { return vsync_; }

 private:
  Window() = default;

  Subsystem video_{SDL_INIT_VIDEO};
  WindowPtr window_;
  bool vsync_ = false;
};

}  // namespace rt::sdl
