#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace xq {

// An enumeration value, carried by its name.
struct StatEnumName {
  std::string name;
};

// One value of an analytics event's parameters: text, a signed or unsigned integer, a
// floating-point number, a bool, an enumeration value or null. An enumeration converts when
// an `EnumName(value)` that gives its name is found beside it.
class StatValue {
 public:
  using Value =
      std::variant<std::nullptr_t, std::string, int64_t, uint64_t, double, bool, StatEnumName>;

  StatValue(std::nullptr_t) : value_(nullptr) {}  // NOLINT: values are written as they are
  StatValue(const char* text) : value_(std::string(text)) {}       // NOLINT
  StatValue(std::string text) : value_(std::move(text)) {}         // NOLINT
  StatValue(std::string_view text) : value_(std::string(text)) {}  // NOLINT
  StatValue(bool flag) : value_(flag) {}                           // NOLINT
  template <std::signed_integral T>
  StatValue(T number) : value_(static_cast<int64_t>(number)) {}  // NOLINT
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) StatValue(T number)  // NOLINT
      : value_(static_cast<uint64_t>(number)) {}
  template <std::floating_point T>
  StatValue(T number) : value_(static_cast<double>(number)) {}  // NOLINT
  template <class E>
  requires std::is_enum_v<E> StatValue(E value)  // NOLINT
      : value_(StatEnumName{std::string(EnumName(value))}) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

// An event's parameters in the order the caller gives them.
using StatParams = std::vector<std::pair<std::string, StatValue>>;

}  // namespace xq
