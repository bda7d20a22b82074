#pragma once
// Which font files the desktop draws text with (see font_library.h for the fallback rule).

#include <string>
#include <vector>

namespace rt::sdl {

inline constexpr const char* kLatinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontOptions {
  // The chain of text without a font of its own, also appended to every font's chain.
  std::vector<std::string> defaultFiles = {kLatinFontFile, kCjkFontFile};
};

}  // namespace rt::sdl
