#pragma once
// A picture of a world without a window or a display: its display list drawn in memory at its
// screen size with SDL's software renderer and the desktop's fonts (texts laid out with them
// too), written as a PNG. What a window would show, for headless runs.

#include <filesystem>
#include <string>

#include "runtime/sdl/font_options.h"

namespace rt {
class World;
}

namespace rt::sdl {

// False, with the reason in *error, when the picture cannot be drawn or written.
bool CaptureToPng(World& world, const std::filesystem::path& file, std::string* error,
                  const FontOptions& fonts = {});

}  // namespace rt::sdl
