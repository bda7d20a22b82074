#pragma once
// A number as decimal digits, the common ground of the numeric formats: each format first
// reads its argument into digits (exactly, or rounded as that format and kind ask), then lays
// the digits out.

#include <cstdint>
#include <string>

namespace xq {

// The value 0.d1 d2 d3 ... times 10^scale; no leading or trailing zero digits, none at all for
// zero.
struct DecimalNumber {
  std::string digits;
  int scale = 0;
  bool negative = false;
  // Read from a float or a double: a zero keeps its sign.
  bool floating = false;

  static DecimalNumber FromInteger(uint64_t magnitude, bool negative);
  // The binary value rounded to that many significant digits, half to even.
  static DecimalNumber Significant(double value, int significant);
  // The binary value rounded to that many digits after the point, half to even.
  static DecimalNumber Fixed(double value, int decimals);
  // The fewest digits that read back as the same value.
  static DecimalNumber Shortest(float value);
  static DecimalNumber Shortest(double value);

  bool IsZero() const { return digits.empty(); }
  // The digit at `index` as a character, '0' past the digits.
  char Digit(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
  }
  // Keeps the first `count` digits and rounds half away from zero on the next one.
  void Round(int count);
};

// Writes the letter, the exponent's sign ('+' only when `plus`) and at least `minDigits` digits.
void AppendExponent(std::string& out, char letter, int exponent, bool plus, int minDigits);

}  // namespace xq
