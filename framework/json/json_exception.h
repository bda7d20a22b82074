#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace xq {

// Base of every failure of the JSON model, reader and writer.
class JsonException : public std::runtime_error {
 public:
  explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// An operation that the token's kind does not support, or a value that has no token kind.
class JInvalidTypeException : public JsonException {
 public:
  using JsonException::JsonException;

  // "Try to do {op}() on {kind} token! (name=\"{name}\")"
  static JInvalidTypeException Operation(std::string_view op, std::string_view kind,
                                         std::string_view name);
  // "Can not cast from {from} to {to}!"
  static JInvalidTypeException Cast(std::string_view from, std::string_view to);
};

// An array index outside 0..Count-1.
class JIndexOutOfRangeException : public JsonException {
 public:
  JIndexOutOfRangeException(long long index, long long count, std::string_view name);
};

}  // namespace xq
