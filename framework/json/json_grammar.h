#pragma once

// What the pull reader and the tree builder share: the typing of numbers and the failures.

#include <cstdint>

#include "framework/json/json_lexer.h"

namespace xq::json_grammar {

inline constexpr int kMaxDepth = 512;

// A Number token typed by its written form: with a point or an exponent a float when the
// value is in a float's range (a value too small becomes 0), else a double; without, an int
// when it fits in 32 bits, else a long. Beyond those ranges it throws JsonException.
struct Number {
  enum class Kind { Int, Long, Float, Double };
  Kind kind = Kind::Int;
  int64_t integer = 0;  // Int and Long
  float single = 0;
  double real = 0;
};

Number ReadLongOrDecimal(const JsonLexer& lexer);

inline Number ReadNumber(const JsonLexer& lexer) {
  const std::string_view text = lexer.NumberText();
  if (!lexer.NumberIsDecimal() &&
      text.size() - (text.front() == '-' ? 1 : 0) <= JsonLexer::kExactIntegerDigits) {
    Number number;
    number.integer = lexer.NumberIntegerValue();
    if (number.integer != static_cast<int32_t>(number.integer)) number.kind = Number::Kind::Long;
    return number;
  }
  return ReadLongOrDecimal(lexer);
}

// "Invalid token '{0}' in input string": a structural character by its code, a value by its
// kind name.
[[noreturn]] void ThrowInvalidToken(const JsonLexer& lexer, JsonLexer::Kind kind);
// The text stopped before its value was complete.
[[noreturn]] void ThrowIncomplete();
[[noreturn]] void ThrowTooDeep();

}  // namespace xq::json_grammar
