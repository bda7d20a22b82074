#include "framework/localization/composite_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace xq {
namespace {

// A format such as "F2": its letter and its precision (-1 when none is written).
struct NumberFormat {
  char letter = 0;
  int precision = -1;
};

std::optional<NumberFormat> ParseNumberFormat(std::string_view format) {
  if (format.empty()) return NumberFormat{};
  NumberFormat parsed{static_cast<char>(format[0] & ~0x20), -1};  // letter case does not matter
  if (parsed.letter != 'D' && parsed.letter != 'F' && parsed.letter != 'N') return std::nullopt;
  if (format.size() > 1) {
    const auto [end, error] =
        std::from_chars(format.data() + 1, format.data() + format.size(), parsed.precision);
    if (error != std::errc() || end != format.data() + format.size() || parsed.precision > 99)
      return std::nullopt;
  }
  return parsed;
}

std::string Fixed(double value, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Thousands separators in the integer part of a plain decimal text.
std::string Grouped(const std::string& text) {
  const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  const size_t end = std::min(text.find('.'), text.size());
  std::string out = text.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    if (i > start && (end - i) % 3 == 0) out += ',';
    out += text[i];
  }
  return out + text.substr(end);
}

std::string Shortest(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

uint64_t Magnitude(int64_t value) {
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

std::optional<std::string> FormatArg::Write(std::string_view format) const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;  // texts ignore formats
  if (const auto* flag = std::get_if<bool>(&value_)) return std::string(*flag ? "True" : "False");
  const auto number = ParseNumberFormat(format);
  if (!number) return std::nullopt;
  if (const auto* integer = std::get_if<int64_t>(&value_)) {
    switch (number->letter) {
      case 'D': {
        std::string digits = std::to_string(Magnitude(*integer));
        if (number->precision > static_cast<int>(digits.size()))
          digits.insert(0, number->precision - digits.size(), '0');
        return (*integer < 0 ? "-" : "") + digits;
      }
      case 'F':
        return Fixed(static_cast<double>(*integer), number->precision < 0 ? 2 : number->precision);
      case 'N':
        return Grouped(
            Fixed(static_cast<double>(*integer), number->precision < 0 ? 2 : number->precision));
      default:
        return std::to_string(*integer);
    }
  }
  const double real = std::get<double>(value_);
  switch (number->letter) {
    case 'D':
      return std::nullopt;  // whole numbers only
    case 'F':
      return Fixed(real, number->precision < 0 ? 2 : number->precision);
    case 'N':
      return Grouped(Fixed(real, number->precision < 0 ? 2 : number->precision));
    default:
      return Shortest(real);
  }
}

namespace {

struct FormatItem {
  size_t index = 0;
  int alignment = 0;
  std::string_view format;
};

// Reads "index[,alignment][:format]" (the text between the braces).
std::optional<FormatItem> ParseItem(std::string_view item) {
  FormatItem parsed;
  if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
    parsed.format = item.substr(colon + 1);
    item = item.substr(0, colon);
  }
  if (const size_t comma = item.find(','); comma != std::string_view::npos) {
    std::string_view width = item.substr(comma + 1);
    while (!width.empty() && width.front() == ' ') width.remove_prefix(1);
    const auto [end, error] =
        std::from_chars(width.data(), width.data() + width.size(), parsed.alignment);
    if (width.empty() || error != std::errc() || end != width.data() + width.size() ||
        std::abs(parsed.alignment) > 1000) {
      return std::nullopt;
    }
    item = item.substr(0, comma);
  }
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), parsed.index);
  if (item.empty() || error != std::errc() || end != item.data() + item.size()) return std::nullopt;
  return parsed;
}

// Walks the text, handing literal text to `literal` and each place to `place`; false for a
// stray brace, a malformed place or a place that `place` refuses.
template <class Literal, class Place>
bool WalkComposite(std::string_view text, Literal&& literal, Place&& place) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool doubled = i + 1 < text.size() && text[i + 1] == c;
    if (c == '}') {
      if (!doubled) return false;
      literal(std::string_view("}"));
      i += 2;
    } else if (c != '{') {
      const size_t next = std::min(text.find_first_of("{}", i), text.size());
      literal(text.substr(i, next - i));
      i = next;
    } else if (doubled) {
      literal(std::string_view("{"));
      i += 2;
    } else {
      const size_t close = text.find('}', i);
      if (close == std::string_view::npos) return false;
      const auto item = ParseItem(text.substr(i + 1, close - i - 1));
      if (!item || !place(*item)) return false;
      i = close + 1;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view text, std::span<const FormatArg> args) {
  std::string out;
  const bool ok = WalkComposite(
      text, [&](std::string_view run) { out += run; },
      [&](const FormatItem& item) {
        if (item.index >= args.size()) return false;
        auto written = args[item.index].Write(item.format);
        if (!written) return false;
        const size_t width = static_cast<size_t>(std::abs(item.alignment));
        const size_t length = CodePoints(*written);
        if (length < width)
          written->insert(item.alignment > 0 ? 0 : written->size(), width - length, ' ');
        out += *written;
        return true;
      });
  if (!ok) return std::nullopt;
  return out;
}

bool IsWellFormedComposite(std::string_view text) {
  return WalkComposite(
      text, [](std::string_view) {}, [](const FormatItem&) { return true; });
}

}  // namespace xq
