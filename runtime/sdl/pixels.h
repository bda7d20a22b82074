#pragma once
// A picture read back from a render target: RGBA, 8 bits a channel, rows from the top.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rt::sdl {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  struct Rgba {
    uint8_t r, g, b, a;
  };
  // (x, y) from the top left; the caller keeps them inside the picture.
  Rgba At(int x, int y) const {
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// Writes a PNG file; false, with the reason in *error, when it cannot be written.
bool WritePng(const std::filesystem::path& file, const Pixels& pixels, std::string* error);

}  // namespace rt::sdl
