#pragma once
// Numbers written with a format text, as the platform's composite formatting writes them with
// the en-US culture: the standard formats (a letter C, D, E, F, G, N, P, R or X in either case
// and up to two precision digits) and the custom formats of "0", "#", ".", ",", "%", "‰",
// exponents, quoted and escaped literals and ";" sections.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace xq {

// An integer argument: its magnitude, sign and width in bytes (hexadecimal writes a negative
// value as the two's complement of its width).
struct IntegerArg {
  uint64_t magnitude = 0;
  bool negative = false;
  int bytes = 8;
};

// The kinds differ in what they accept and how they round: floats and doubles keep their own
// precision, integers are exact.
using NumberArg = std::variant<IntegerArg, float, double>;

// The number written with the format ("" is the general format); nothing for a format that is
// malformed or does not apply to the kind (D, X on a float or a double; R on an integer).
std::optional<std::string> FormatNumber(const NumberArg& number, std::string_view format);

}  // namespace xq
