/*
 * Turns C++ values into JSON tokens, choosing the token kind at compile time from the value's
 * type. The Add, Insert and search templates of JArray and JObject::Add go through Create, so code
 * that uses them needs this header. Optionals, enums and ranges call back into Create for what
 * they hold, and so nested types work.
 */
#pragma once

// JToken::Create and the templates built on it.

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/json/jvalue.h"

namespace xq {
namespace jcreate_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Raw token pointers do not match, because shared_ptr's constructor from a raw pointer is
// explicit.
template <class T>
concept TokenPointer = std::is_convertible_v<T, std::shared_ptr<const JToken>>;

// Depends on T so that the static_assert in Create fails only when that branch is instantiated.
template <class T>
inline constexpr bool kUnsupported = false;

}  // namespace jcreate_detail

template <class T>
JTokenPtr JToken::Create(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return std::make_shared<JNull>();
  } else if constexpr (jcreate_detail::TokenPointer<V>) {
    if (!value) return std::make_shared<JNull>();
    // The caller's token itself is returned, not a copy, so renaming it by storing it in an object
    // shows through the caller's pointer too.
    return std::const_pointer_cast<JToken>(std::shared_ptr<const JToken>(value));
  } else if constexpr (std::is_same_v<V, bool>) {
    return std::make_shared<JBool>(value);
  } else if constexpr (std::is_enum_v<V>) {
    return Create(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_integral_v<V>) {
    // Types that fit 32 signed bits give a JInt, so a char 'a' becomes 97; uint32_t takes the next
    // branch, as 4000000000 would not fit.
    if constexpr (std::is_signed_v<V> ? sizeof(V) <= 4 : sizeof(V) <= 2) {
      return std::make_shared<JInt>(static_cast<int32_t>(value));
    } else if constexpr (std::is_signed_v<V> || sizeof(V) <= 4) {
      return std::make_shared<JLong>(static_cast<int64_t>(value));
    } else {
      // 9223372036854775807 still becomes a JLong; one more throws instead of wrapping to a
      // negative number.
      if (value > static_cast<V>(std::numeric_limits<int64_t>::max())) {
        throw JInvalidTypeException::Cast("unsigned 64-bit integer", JTypeName(JType::Number));
      }
      return std::make_shared<JLong>(static_cast<int64_t>(value));
    }
  } else if constexpr (std::is_same_v<V, float>) {
    return std::make_shared<JFloat>(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return std::make_shared<JDouble>(static_cast<double>(value));
  } else if constexpr (std::is_same_v<V, std::string>) {
    return std::make_shared<JString>(std::forward<T>(value));
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    // Text is tested before ranges, since a string_view is also a range and would become an array
    // of character codes.
    if constexpr (std::is_pointer_v<V>) {
      if (value == nullptr) return std::make_shared<JNull>();
    }
    return std::make_shared<JString>(std::string(std::string_view(value)));
  } else if constexpr (jcreate_detail::IsOptional<V>::value) {
    if (!value) return std::make_shared<JNull>();
    return Create(*std::forward<T>(value));
  } else if constexpr (std::ranges::range<V>) {
    // A vector of {1,2} and {3} gives [[1,2],[3]]; an empty range gives an empty array.
    auto array = std::make_shared<JArray>();
    for (auto&& element : value) array->Add(element);
    return array;
  } else {
    static_assert(jcreate_detail::kUnsupported<V>, "no JSON token for this type");
  }
}

template <class V>
void JObject::Add(std::string_view key, V&& value) {
  Set(key, JToken::Create(std::forward<V>(value)));
}

template <class List>
JArrayPtr JArray::From(const List& list) {
  auto array = std::make_shared<JArray>();
  for (const auto& element : list) {
    // Tells pointers from objects by whether element->ToJson() compiles.
    if constexpr (requires { element->ToJson(); }) {
      array->Add(element->ToJson());
    } else {
      array->Add(element.ToJson());
    }
  }
  return array;
}

template <class List, class Func>
JArrayPtr JArray::From(const List& list, Func func) {
  auto array = std::make_shared<JArray>();
  for (const auto& element : list) array->Add(func(element));
  return array;
}

}  // namespace xq
