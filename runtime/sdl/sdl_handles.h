/*
 * Pairs std::unique_ptr with one stateless deleter whose overload is chosen by pointer type, so
 * each handle frees its object with the matching call.
 */
#pragma once
// Owning handles for SDL objects, and the text of SDL's last error.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace rt::sdl {

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  // Destroying a renderer also frees its textures, so a TexturePtr must be released before its
  // renderer.
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// Returns a copy, because later SDL calls may overwrite SDL's own buffer.
inline std::string SdlError() {
  const char* text = SDL_GetError();
  return text && *text ? text : "unknown SDL error";
}

}  // namespace rt::sdl
