#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace xq {

// One argument of a localized text: a number, a flag or a text.
class FormatArg {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool>) FormatArg(T value)
      : value_(static_cast<int64_t>(value)) {}  // NOLINT: arguments convert implicitly
  template <std::floating_point T>
  FormatArg(T value) : value_(static_cast<double>(value)) {}         // NOLINT
  FormatArg(bool value) : value_(value) {}                           // NOLINT
  FormatArg(std::string value) : value_(std::move(value)) {}         // NOLINT
  FormatArg(std::string_view value) : value_(std::string(value)) {}  // NOLINT
  FormatArg(const char* value) : value_(std::string(value)) {}       // NOLINT

  // The argument written with a format text ("", "D2", "N0", "F1"); nothing for a format
  // that does not apply.
  std::optional<std::string> Write(std::string_view format) const;

 private:
  std::variant<int64_t, double, bool, std::string> value_;
};

// Composite formatting: "{index}", "{index,alignment}", "{index:format}" and
// "{index,alignment:format}" are replaced by the argument; "{{" and "}}" are literal braces.
// Nothing for a malformed text (a stray brace, an index beyond the arguments, a bad format).
std::optional<std::string> FormatComposite(std::string_view text, std::span<const FormatArg> args);

// True when every brace of the text is part of a place or a doubled literal brace, whatever
// the arguments will be.
bool IsWellFormedComposite(std::string_view text);

}  // namespace xq
