#include "framework/json/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace xq::number_text {
namespace {

// General format as the client's number text: to_chars gives the printf %g layout, whose
// exponent marker is lower case.
template <class F>
void AppendGeneral(std::string& out, F value, int precision) {
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                              precision);
  for (char* p = buffer; p != result.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  out.append(buffer, result.ptr);
}

template <class F>
std::string SpecialText(F value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

void AppendInt(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendUnsigned(std::string& out, uint64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

bool AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) return false;
  AppendGeneral(out, value, 7);
  return true;
}

bool AppendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) return false;
  AppendGeneral(out, value, 15);
  return true;
}

std::string FloatText(float value) {
  std::string text;
  if (!AppendFloat(text, value)) return SpecialText(value);
  return text;
}

std::string DoubleText(double value) {
  std::string text;
  if (!AppendDouble(text, value)) return SpecialText(value);
  return text;
}

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseDecimal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseDecimal<double>(text); }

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
