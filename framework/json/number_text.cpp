#include "framework/json/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>

namespace xq::number_text {
namespace {

// Wide enough for a double's mantissa times 10^18.
__extension__ typedef unsigned __int128 Uint128;

// 10^0 to 10^21: enough to scale a double's mantissa to 15 digits one decade below 1e-5.
constexpr auto kPowersOfTen = [] {
  std::array<Uint128, 22> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// 1e-5 up to 1e15: the decades the general format writes in fixed notation.
constexpr double kDecades[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4, 1e5,
                               1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kFirstDecade = -5;

// Writes the Precision digits of `digits` (a number of exactly that many) as the general
// format's fixed notation for decimal exponent `exponent`: the point after the units, no
// trailing zeros after it, and no point when nothing follows.
char* WriteFixedDigits(char* out, bool negative, uint64_t digits, int exponent, int precision) {
  char text[24];
  for (int i = precision - 1; i >= 0; --i, digits /= 10)
    text[i] = static_cast<char>('0' + digits % 10);
  int last = precision;                                         // one past the last digit to write
  while (last > exponent + 1 && text[last - 1] == '0') --last;  // the first digit is not 0
  if (negative) *out++ = '-';
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i) *out++ = '0';
    std::memcpy(out, text, static_cast<size_t>(last));
    return out + last;
  }
  std::memcpy(out, text, static_cast<size_t>(exponent + 1));
  out += exponent + 1;
  if (last > exponent + 1) {
    *out++ = '.';
    std::memcpy(out, text + exponent + 1, static_cast<size_t>(last - exponent - 1));
    out += last - exponent - 1;
  }
  return out;
}

// The general format for a value it writes in fixed notation (decimal exponent from -5 to
// below Precision after rounding; printf's %g switches at -4 already): the binary value times
// a power of ten in 128-bit integers, rounded half to even. Null for every other value (zero
// too).
template <class F, int Precision>
char* WriteFixedGeneral(char* out, F value) {
  using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
  constexpr int kTotalBits = static_cast<int>(sizeof(F)) * 8;
  constexpr int kFractionBits = std::numeric_limits<F>::digits - 1;
  constexpr int kBias = std::numeric_limits<F>::max_exponent - 1;
  static_assert(Precision - kFirstDecade + 1 < static_cast<int>(std::size(kPowersOfTen)));
  const Bits bits = std::bit_cast<Bits>(value);
  const bool negative = (bits >> (kTotalBits - 1)) != 0;
  const int biased = static_cast<int>((bits >> kFractionBits) &
                                      ((Bits{1} << (kTotalBits - 1 - kFractionBits)) - 1));
  if (biased == 0) return nullptr;  // zero and subnormals
  const uint64_t mantissa = (bits & ((Bits{1} << kFractionBits) - 1)) | (Bits{1} << kFractionBits);
  const int shift = kBias + kFractionBits - biased;  // the value is mantissa / 2^shift
  const double magnitude = std::fabs(static_cast<double>(value));
  int exponent =
      static_cast<int>(std::upper_bound(std::begin(kDecades), std::end(kDecades), magnitude) -
                       std::begin(kDecades)) +
      kFirstDecade - 1;
  // One decade below the first too: rounding may carry a value into it.
  if (exponent < kFirstDecade - 1 || exponent >= Precision || shift < 0 || shift > 96)
    return nullptr;
  // The table's doubles only estimate the decade; the exact digits correct it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (exponent < kFirstDecade - 1 || exponent >= Precision) return nullptr;
    const Uint128 scaled = static_cast<Uint128>(mantissa) * kPowersOfTen[Precision - 1 - exponent];
    Uint128 digits = scaled >> shift;
    if (digits >= kPowersOfTen[Precision]) {
      ++exponent;
      continue;
    }
    if (digits < kPowersOfTen[Precision - 1]) {
      --exponent;
      continue;
    }
    if (shift > 0) {
      const Uint128 rest = scaled - (digits << shift);
      const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
      if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    }
    uint64_t rounded = static_cast<uint64_t>(digits);
    if (rounded == kPowersOfTen[Precision]) {  // rounding carried into the next decade
      rounded /= 10;
      if (++exponent >= Precision) return nullptr;
    }
    if (exponent < kFirstDecade) return nullptr;
    return WriteFixedDigits(out, negative, rounded, exponent, Precision);
  }
  return nullptr;
}

// General format as the client's number text: the printf %g layout with precision
// Precision, the exponent marker in upper case.
template <class F, int Precision>
char* WriteGeneral(char* out, F value) {
  if (char* end = WriteFixedGeneral<F, Precision>(out, value)) return end;
  char* end = std::to_chars(out, out + kMaxChars, value, std::chars_format::general, Precision).ptr;
  for (char* p = out; p != end; ++p) {
    if (*p == 'e') *p = 'E';
  }
  return end;
}

template <class F>
std::string SpecialText(F value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  I value{};
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// digits [ '.' digits ] or '.' digits, then an optional exponent; from_chars alone would
// also take "inf" and "nan".
bool IsDecimalText(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

template <class F>
std::optional<F> ParseDecimal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (!IsDecimalText(text)) return std::nullopt;
  F value{};
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

char* WriteInt(char* out, int64_t value) {
  return std::to_chars(out, out + kMaxChars, value).ptr;
}

char* WriteUnsigned(char* out, uint64_t value) {
  return std::to_chars(out, out + kMaxChars, value).ptr;
}

char* WriteFloat(char* out, float value) {
  return std::isfinite(value) ? WriteGeneral<float, 7>(out, value) : nullptr;
}

char* WriteDouble(char* out, double value) {
  return std::isfinite(value) ? WriteGeneral<double, 15>(out, value) : nullptr;
}

std::string FloatText(float value) {
  char text[kMaxChars];
  char* end = WriteFloat(text, value);
  return end == nullptr ? SpecialText(value) : std::string(text, end);
}

std::string DoubleText(double value) {
  char text[kMaxChars];
  char* end = WriteDouble(text, value);
  return end == nullptr ? SpecialText(value) : std::string(text, end);
}

std::optional<int32_t> ParseInt(std::string_view text) {
  return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseLong(std::string_view text) {
  return ParseInteger<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return ParseDecimal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
  return ParseDecimal<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  auto equals = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equals("true")) return true;
  if (equals("false")) return false;
  return std::nullopt;
}

}  // namespace xq::number_text
