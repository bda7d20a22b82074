/*
 * Chooses between standard and custom formatting by the shape of the format text, and gives
 * nothing when a standard format does not suit the number. NaN and infinities are answered first,
 * because the digit readers can only handle finite values. A finite number then becomes a
 * DecimalNumber, exact for integers and rounded or shortest for reals. The text helpers lay out
 * those digits without a sign, which is added last, so padding and grouping never have to allow
 * for it.
 */
#include "framework/localization/number_format.h"

#include <charconv>
#include <cmath>

#include "framework/localization/custom_number_format.h"
#include "framework/localization/decimal_number.h"

namespace xq {
namespace {

// The en-US defaults.
constexpr int kDecimals = 2;        // C, F, N, P
constexpr int kExponentDigits = 6;  // E
constexpr int kFloatDigits = 7;     // significant digits a float keeps in custom formats
constexpr int kDoubleDigits = 15;   // and a double
constexpr int kMaxPrecision = 99;

struct StandardFormat {
  char letter = 'G';  // upper case
  bool lower = false;
  int precision = -1;  // none written
};

// A letter and digits; anything else is a custom format.
bool IsStandardShape(std::string_view format) {
  // An empty format counts as standard and is read as "G" without a precision.
  if (format.empty()) return true;
  const char first = format[0];
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  for (const char c : format.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

// A text of the standard shape; nothing for a precision beyond two digits.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
  if (format.empty()) return StandardFormat{};
  // Clearing bit 0x20 turns an ASCII lower-case letter into upper case. This holds only for
  // letters, which IsStandardShape has to establish first.
  StandardFormat parsed{static_cast<char>(format[0] & ~0x20), format[0] >= 'a', -1};
  if (format.size() > 1) {
    const auto [end, error] =
        std::from_chars(format.data() + 1, format.data() + format.size(), parsed.precision);
    // The limit is on the value, not the length: "N007" means precision 7, while "N100" is
    // refused.
    if (error != std::errc() || parsed.precision > kMaxPrecision) return std::nullopt;
  }
  return parsed;
}

void AppendInteger(std::string& out, const DecimalNumber& n, bool grouped) {
  // A scale of zero or less means the value is below 1, so the integer part is a single "0".
  if (n.scale <= 0) {
    out += '0';
    return;
  }
  for (int i = 0; i < n.scale; ++i) {
    // A comma goes where the number of digits still to write is a multiple of three: 1234567 gets
    // one before the 2 and one before the 5.
    if (grouped && i > 0 && (n.scale - i) % 3 == 0) out += ',';
    out += n.Digit(i);
  }
}

// The integer part, then `decimals` digits after the point.
std::string FixedText(const DecimalNumber& n, int decimals, bool grouped) {
  std::string out;
  AppendInteger(out, n, grouped);
  if (decimals > 0) out += '.';
  // Digit gives '0' on both sides of the stored digits, so 0.05 (digits "5", scale -1) reads
  // indexes -1 and 0 and writes "05". Extra digits are cut, not rounded, so n must be rounded
  // beforehand.
  for (int k = 0; k < decimals; ++k) out += n.Digit(n.scale + k);
  return out;
}

// d.ddd followed by the exponent.
std::string ScientificText(const DecimalNumber& n, int decimals, bool lower) {
  std::string out(1, n.Digit(0));
  if (decimals > 0) out += '.';
  for (int k = 1; k <= decimals; ++k) out += n.Digit(k);
  // One digit stands before the point, so the exponent is one less than the scale: 1234.5 has
  // scale 4 and ends in "E+003". Zero is set apart because its scale of 0 would give -1.
  AppendExponent(out, lower ? 'e' : 'E', n.IsZero() ? 0 : n.scale - 1, true, 3);
  return out;
}

// Fixed notation while the decimal exponent lies from -5 to below `maxDigits`, the same rule
// as the number text of the data model; otherwise one digit before the point and "E+20".
std::string GeneralText(const DecimalNumber& n, int maxDigits, bool lower) {
  // The scale is the decimal exponent plus one: 0.00001 has scale -4 and stays fixed, while
  // 0.000001 has -5 and becomes "1E-06".
  const bool scientific = !n.IsZero() && (n.scale > maxDigits || n.scale < -4);
  const int before = scientific ? 1 : n.scale;
  std::string out;
  if (before > 0) {
    for (int i = 0; i < before; ++i) out += n.Digit(i);
  } else {
    out += '0';
  }
  const int used = std::max(before, 0);
  if (static_cast<int>(n.digits.size()) > used) {
    out += '.';
    // Restores the zeros between the point and the first digit, four of them for 0.00001.
    if (before < 0) out.append(static_cast<size_t>(-before), '0');
    out.append(n.digits, static_cast<size_t>(used));
  }
  if (scientific) AppendExponent(out, lower ? 'e' : 'E', n.scale - 1, true, 2);
  return out;
}

std::string HexText(const IntegerArg& integer, int precision, bool lower) {
  // Builds the two's complement pattern of a negative number; the mask below cuts it to the
  // argument's own width, so -1 in one byte gives FF.
  uint64_t bits = integer.negative ? ~integer.magnitude + 1 : integer.magnitude;
  // Eight bytes skip the mask, since shifting a 64-bit value by 64 is undefined.
  if (integer.bytes < 8) bits &= (uint64_t{1} << (8 * integer.bytes)) - 1;
  // Sixteen hex digits cover any 64-bit value, so to_chars cannot run out of room.
  char text[16];
  const auto end = std::to_chars(text, text + sizeof text, bits, 16).ptr;
  std::string out(text, end);
  if (!lower)
    for (char& c : out) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  if (static_cast<int>(out.size()) < precision) out.insert(0, precision - out.size(), '0');
  return out;
}

// The text between a prefix and a suffix (the en-US sign and currency patterns).
std::string Around(std::string_view prefix, const std::string& text, std::string_view suffix) {
  std::string out(prefix);
  out += text;
  out += suffix;
  return out;
}

// Relies on n.negative after rounding. An integer zero has no sign, but a floating zero keeps its
// own, so -0.001 under "F2" gives "-0.00".
std::string Signed(const DecimalNumber& n, const std::string& text) {
  return n.negative ? Around("-", text, "") : text;
}

std::optional<std::string> FormatStandard(const NumberArg& arg, const StandardFormat& format) {
  const auto* integer = std::get_if<IntegerArg>(&arg);
  const bool isFloat = std::holds_alternative<float>(arg);
  // Only a placeholder for integers, whose cases use exact() instead; exact() in turn must not be
  // called for a real, as integer is then null.
  const double real = integer ? 0 : isFloat ? std::get<float>(arg) : std::get<double>(arg);
  const int p = format.precision;
  const int decimals = p < 0 ? kDecimals : p;
  auto exact = [&] { return DecimalNumber::FromInteger(integer->magnitude, integer->negative); };
  auto shortest = [&] {
    return isFloat ? DecimalNumber::Shortest(std::get<float>(arg)) : DecimalNumber::Shortest(real);
  };
  auto fixed = [&](int digits) {
    // Rounding a real works on its binary value: 2.675 is stored slightly below that, so two
    // decimals give 2.67.
    DecimalNumber n = integer ? exact() : DecimalNumber::Fixed(real, digits);
    n.Round(n.scale + digits);
    return n;
  };
  switch (format.letter) {
    case 'C': {
      const DecimalNumber n = fixed(decimals);
      const std::string amount = FixedText(n, decimals, true);
      // A negative amount is shown by parentheses instead of a minus: -1234.5 becomes
      // "($1,234.50)".
      return n.negative ? Around("($", amount, ")") : Around("$", amount, "");
    }
    case 'D': {
      if (!integer) return std::nullopt;
      std::string digits = FixedText(exact(), 0, false);
      // The precision counts digits without the sign, so -5 under "D3" is padded to "005" first
      // and ends as "-005".
      if (static_cast<int>(digits.size()) < p) digits.insert(0, p - digits.size(), '0');
      return Signed(exact(), digits);
    }
    case 'E': {
      // The precision counts digits after the point, so one more is kept for the digit before it.
      const int kept = (p < 0 ? kExponentDigits : p) + 1;
      DecimalNumber n = integer ? exact() : DecimalNumber::Significant(real, kept);
      // Needed for integers, which arrive with all their digits: 12345 under "E2" is cut to "123"
      // and written "1.23E+004".
      n.Round(kept);
      return Signed(n, ScientificText(n, kept - 1, format.lower));
    }
    case 'F':
    case 'N': {
      const DecimalNumber n = fixed(decimals);
      return Signed(n, FixedText(n, decimals, format.letter == 'N'));
    }
    case 'P': {
      // Two extra decimals are read because the step to percent moves the point two places:
      // 0.12346 under "P2" is read as 0.1235 and shown as "12.35 %".
      DecimalNumber n = integer ? exact() : DecimalNumber::Fixed(real, decimals + 2);
      // Zero must keep scale 0, or its integer part would be written as "00".
      if (!n.IsZero()) n.scale += 2;
      n.Round(n.scale + decimals);
      return Signed(n, Around("", FixedText(n, decimals, true), " %"));
    }
    case 'R':
    case 'G': {
      if (integer) {
        if (format.letter == 'R') return std::nullopt;
        DecimalNumber n = exact();
        // Without a positive precision the limit is the integer's full length, so nothing is
        // rounded and fixed notation is used. "G2" on 1234 rounds to 1200, whose scale 4 exceeds
        // 2, and gives "1.2E+03".
        const int maxDigits = p > 0 ? p : std::max(n.scale, 1);
        n.Round(maxDigits);
        return Signed(n, GeneralText(n, maxDigits, format.lower));
      }
      if (format.letter == 'G' && p > 0) {
        const DecimalNumber n = DecimalNumber::Significant(real, p);
        return Signed(n, GeneralText(n, p, format.lower));
      }
      // The shortest text that reads back, in fixed notation up to the kind's usual digits.
      const DecimalNumber n = shortest();
      const int usual = isFloat ? kFloatDigits : kDoubleDigits;
      // The limit grows with the digit count, so 1234567890123456 with its 16 digits stays in
      // fixed notation, while 1e15, one digit with scale 16, becomes "1E+15".
      return Signed(
          n, GeneralText(n, std::max(usual, static_cast<int>(n.digits.size())), format.lower));
    }
    case 'X':
      if (!integer) return std::nullopt;
      return HexText(*integer, p, format.lower);
    default:
      // Only the shape is checked earlier, so an unsupported letter such as "Q" ends here instead
      // of being laid out as custom text.
      return std::nullopt;
  }
}

// Reals are cut to the digits their type holds reliably, which hides the binary tail: 0.1f becomes
// "1" rather than the digits of 0.100000001.
DecimalNumber CustomDigits(const NumberArg& arg) {
  if (const auto* integer = std::get_if<IntegerArg>(&arg))
    return DecimalNumber::FromInteger(integer->magnitude, integer->negative);
  if (const auto* f = std::get_if<float>(&arg)) return DecimalNumber::Significant(*f, kFloatDigits);
  return DecimalNumber::Significant(std::get<double>(arg), kDoubleDigits);
}

std::optional<std::string> SpecialText(const NumberArg& arg) {
  if (std::holds_alternative<IntegerArg>(arg)) return std::nullopt;
  const double real =
      std::holds_alternative<float>(arg) ? std::get<float>(arg) : std::get<double>(arg);
  if (std::isnan(real)) return "NaN";
  if (std::isinf(real)) return real > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FormatNumber(const NumberArg& number, std::string_view format) {
  if (IsStandardShape(format)) {
    const auto standard = ParseStandard(format);
    if (!standard) return std::nullopt;
    if (auto special = SpecialText(number)) {
      // These two letters accept integers only, so NaN and infinities fail as finite reals do in
      // FormatStandard.
      if (standard->letter == 'D' || standard->letter == 'X') return std::nullopt;
      return special;
    }
    return FormatStandard(number, *standard);
  }
  if (auto special = SpecialText(number)) return special;
  return FormatCustom(CustomDigits(number), format);
}

}  // namespace xq
