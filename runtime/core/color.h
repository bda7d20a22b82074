#pragma once
// An RGBA colour with float channels in 0..1, written in data as "#RRGGBBAA" (or "#RRGGBB").

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Nothing for text that is not '#' and 6 or 8 hex digits.
  static std::optional<Color> Parse(std::string_view text);
  // "#RRGGBBAA", each channel rounded to the nearest byte.
  std::string ToHex() const;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace rt
