/*
 * Turns integers and binary floating-point values into decimal digits plus a scale by having the
 * standard library print the value and reading that text back. Significant and Fixed go through
 * Printed, both Shortest overloads through ShortestOf, and these paths meet in FromText. The
 * digits never keep zeros at either end, and zero is an empty digit string, so Round has to
 * restore that form after it cuts or carries.
 */
#include "framework/localization/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace xq {
namespace {

// Reads printf-style text ("123.450", "1.2345e+02", "1.5e-07") without its sign.
DecimalNumber FromText(std::string_view text, bool negative) {
  DecimalNumber number;
  number.negative = negative;
  number.floating = true;
  int exponent = 0;
  if (const size_t e = text.find('e'); e != std::string_view::npos) {
    // from_chars takes a minus sign but not a plus, so a '+' after the "e" is stepped over first.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                    exponent);
    text = text.substr(0, e);
  }
  const size_t point = text.find('.');
  // For "1.2345e+02" the point sits after one character, so the scale is 1 + 2 = 3, meaning
  // 0.12345 times 10^3.
  int scale = static_cast<int>(point == std::string_view::npos ? text.size() : point) + exponent;
  for (const char c : text) {
    if (c == '.') continue;
    if (c == '0' && number.digits.empty()) {
      // A dropped leading zero lowers the scale: "0.05" starts at 1, loses two zeros and ends at
      // -1 with digits "5".
      --scale;
      continue;
    }
    number.digits += c;
  }
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  number.scale = number.digits.empty() ? 0 : scale;
  return number;
}

DecimalNumber Printed(const char* format, int precision, double value) {
  // The first call only measures, because "%.*f" can need over 300 characters for a large double.
  const int length = std::snprintf(nullptr, 0, format, precision, std::fabs(value));
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), format, precision, std::fabs(value));
  return FromText(std::string_view(text.data(), static_cast<size_t>(length)), std::signbit(value));
}

// Kept generic so that a float is printed as a float: 0.1f gives "1", while widened to double it
// would need many more digits.
template <class F>
DecimalNumber ShortestOf(F value) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific).ptr;
  return FromText(std::string_view(text, static_cast<size_t>(end - text)), std::signbit(value));
}

}  // namespace

DecimalNumber DecimalNumber::FromInteger(uint64_t magnitude, bool negative) {
  DecimalNumber number;
  if (magnitude == 0) return number;
  number.digits = std::to_string(magnitude);
  // Taken before the trailing zeros go: 1200 becomes "12" with scale 4.
  number.scale = static_cast<int>(number.digits.size());
  while (number.digits.back() == '0') number.digits.pop_back();
  number.negative = negative;
  return number;
}

DecimalNumber DecimalNumber::Significant(double value, int significant) {
  return Printed("%.*e", significant - 1, value);
}

DecimalNumber DecimalNumber::Fixed(double value, int decimals) {
  return Printed("%.*f", decimals, value);
}

DecimalNumber DecimalNumber::Shortest(float value) {
  return ShortestOf(value);
}

DecimalNumber DecimalNumber::Shortest(double value) {
  return ShortestOf(value);
}

void DecimalNumber::Round(int count) {
  int kept = std::clamp(count, 0, static_cast<int>(digits.size()));
  // A negative count fails the first test and simply leaves zero, since the first digit then lies
  // too far right to round up.
  if (kept == count && kept < static_cast<int>(digits.size()) && digits[kept] >= '5') {
    while (kept > 0 && digits[kept - 1] == '9') --kept;
    if (kept > 0) {
      ++digits[kept - 1];
    } else {
      // The carry ran through every kept digit: 996 rounded to two digits becomes "1" with scale
      // 4, which is 1000.
      ++scale;
      digits = "1";
      kept = 1;
    }
  }
  digits.resize(static_cast<size_t>(kept));
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) {
    scale = 0;
    if (!floating) negative = false;
  }
}

void AppendExponent(std::string& out, char letter, int exponent, bool plus, int minDigits) {
  out += letter;
  if (exponent < 0) {
    out += '-';
  } else if (plus) {
    out += '+';
  }
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  out += digits;
}

}  // namespace xq
