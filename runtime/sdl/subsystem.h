#pragma once
// Holds SDL subsystems open for as long as it lives (SDL counts nested initialisations).

#include <SDL.h>

#include <string>

#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class Subsystem {
 public:
  // `flags` as for SDL_InitSubSystem; ok() tells whether they opened.
  explicit Subsystem(Uint32 flags) : flags_(flags) {
    if (SDL_InitSubSystem(flags) != 0) {
      error_ = SdlError();
      flags_ = 0;
    }
  }
  ~Subsystem() {
    if (flags_) SDL_QuitSubSystem(flags_);
  }
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;

  bool ok() const { return flags_ != 0; }
  const std::string& error() const { return error_; }

 private:
  Uint32 flags_;
  std::string error_;
};

}  // namespace rt::sdl
