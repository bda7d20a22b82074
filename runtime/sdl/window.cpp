#include "runtime/sdl/window.h"

#include <cstring>

namespace rt::sdl {
namespace {

bool SoftwareRendererWanted() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0 && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto window = std::unique_ptr<Window>(new Window());
  if (!window->video_.ok()) {
    *error = "no video: " + window->video_.error();
    return nullptr;
  }
  window->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                         SDL_WINDOW_RESIZABLE));
  if (!window->window_) {
    *error = "cannot open a window: " + SdlError();
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_SOFTWARE;
  if (SoftwareRendererWanted()) {
    // Otherwise SDL shows the software frame through an OpenGL texture, which costs a copy a
    // frame and loads the GL driver after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  }
  window->renderer_.reset(SDL_CreateRenderer(window->window_.get(), -1, flags));
  if (!window->renderer_ && flags != SDL_RENDERER_SOFTWARE) {
    window->renderer_.reset(SDL_CreateRenderer(window->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!window->renderer_) {
    *error = "cannot draw in the window: " + SdlError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->renderer_.get(), &info);
  // The software renderer claims vsync but presents at once.
  window->vsync_ =
      (info.flags & SDL_RENDERER_PRESENTVSYNC) && (info.flags & SDL_RENDERER_ACCELERATED);
  return window;
}

}  // namespace rt::sdl
