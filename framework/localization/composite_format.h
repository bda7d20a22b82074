#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "framework/localization/number_format.h"

namespace xq {

// One argument of a localized text: a number, a flag or a text.
class FormatArg {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool>) FormatArg(T value)  // NOLINT: arguments convert implicitly
      : value_(NumberArg(IntegerArg{Magnitude(value), value < 0, static_cast<int>(sizeof(T))})) {}
  FormatArg(float value) : value_(NumberArg(value)) {}               // NOLINT
  FormatArg(double value) : value_(NumberArg(value)) {}              // NOLINT
  FormatArg(bool value) : value_(value) {}                           // NOLINT
  FormatArg(std::string value) : value_(std::move(value)) {}         // NOLINT
  FormatArg(std::string_view value) : value_(std::string(value)) {}  // NOLINT
  FormatArg(const char* value) : value_(std::string(value)) {}       // NOLINT

  // The argument written with a format text ("", "D2", "N0", "#,##0.0"); texts and flags
  // ignore it. Nothing for a format that is malformed or does not apply to the number.
  std::optional<std::string> Write(std::string_view format) const;

 private:
  template <std::integral T>
  static uint64_t Magnitude(T value) {
    const auto bits = static_cast<uint64_t>(value);
    return value < 0 ? 0 - bits : bits;
  }

  std::variant<NumberArg, bool, std::string> value_;
};

// Composite formatting: "{index}", "{index,alignment}", "{index:format}" and
// "{index,alignment:format}" are replaced by the argument; "{{" and "}}" are literal braces.
// Nothing for a malformed text (a stray brace, an index beyond the arguments, a bad format).
std::optional<std::string> FormatComposite(std::string_view text, std::span<const FormatArg> args);

// True when every brace of the text is part of a place or a doubled literal brace, whatever
// the arguments will be.
bool IsWellFormedComposite(std::string_view text);

}  // namespace xq
