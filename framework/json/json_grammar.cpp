/*
 * Settles which number kind a numeric text becomes and throws the errors for bad input.
 * ReadLongOrDecimal tries the narrower kind first and widens only when the value does not fit.
 * IsTooLarge helps it where even a double fails, because from_chars reports too large and too
 * small alike.
 */
#include "framework/json/json_grammar.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "framework/json/json_exception.h"

namespace xq::json_grammar {
namespace {

[[noreturn]] void ThrowOutOfRange(std::string_view text) {
  throw JsonException("Number '" + std::string(text) + "' out of range in input string");
}

// Whether a decimal text beyond a double's range is too large (rather than too small):
// the sign of its decimal exponent.
bool IsTooLarge(std::string_view text) {
  // The text must not be empty, as front() reads its first character.
  size_t i = text.front() == '-' ? 1 : 0;
  long long integer_digits = 0;
  while (i < text.size() && text[i] == '0') ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++integer_digits;
  long long fraction_zeros = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (integer_digits == 0) {
      while (i < text.size() && text[i] == '0') ++i, ++fraction_zeros;
    }
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  }
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    for (; i < text.size(); ++i) {
      // Stops adding digits once the exponent reaches a billion, so a very long exponent cannot
      // overflow; its sign still decides the result.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Roughly the power of ten of the first significant digit: 1e400 gives 1 + 400 = 401, too large,
  // while 0.001e-400 gives -400 - 2 = -402, too small.
  long long magnitude = integer_digits > 0 ? integer_digits + exponent : exponent - fraction_zeros;
  return magnitude > 0;
}

}  // namespace

Number ReadLongOrDecimal(const JsonLexer& lexer) {
  const std::string_view text = lexer.NumberText();
  const char* first = text.data();
  const char* last = first + text.size();
  Number number;
  if (!lexer.NumberIsDecimal()) {
    if (std::from_chars(first, last, number.integer).ec != std::errc()) ThrowOutOfRange(text);
    // 2147483647 survives the cast and keeps the initial kind; 2147483648 does not and becomes a
    // Long.
    if (number.integer != static_cast<int32_t>(number.integer)) number.kind = Number::Kind::Long;
    return number;
  }
  number.kind = Number::Kind::Float;
  if (std::from_chars(first, last, number.single).ec == std::errc()) return number;
  auto as_double = std::from_chars(first, last, number.real);
  // A float failed, so the value is far from 1 in one direction: 1e50 is above 1 and stays a
  // Double, 1e-50 is below and reads as zero.
  bool too_large = as_double.ec == std::errc() ? std::fabs(number.real) > 1 : IsTooLarge(text);
  if (!too_large) {
    // Too small for a float: it reads as zero.
    number.single = text.front() == '-' ? -0.0f : 0.0f;
    return number;
  }
  if (as_double.ec != std::errc()) ThrowOutOfRange(text);
  number.kind = Number::Kind::Double;
  return number;
}

void ThrowInvalidToken(const JsonLexer& lexer, JsonLexer::Kind kind) {
  using Kind = JsonLexer::Kind;
  std::string shown;
  switch (kind) {
    case Kind::Char:
      // Shown as the character's code, so a stray '}' reads as 125; the cast keeps bytes above 127
      // from showing as negative.
      shown = std::to_string(static_cast<unsigned char>(lexer.Char()));
      break;
    case Kind::Number:
      shown = "Number";
      break;
    case Kind::True:
      shown = "True";
      break;
    case Kind::False:
      shown = "False";
      break;
    case Kind::Null:
      shown = "Null";
      break;
    case Kind::String:
      shown = "CharString";
      break;
    case Kind::End:
      shown = "End";
      break;
  }
  throw JsonException("Invalid token '" + shown + "' in input string");
}

void ThrowIncomplete() {
  throw JsonException("Input doesn't evaluate to proper JSON text");
}

// JsonTreeBuilder counts the top container as level 1, so exactly kMaxDepth levels are still
// accepted.
void ThrowTooDeep() {
  throw JsonException("Input nests deeper than " + std::to_string(kMaxDepth) + " levels");
}

}  // namespace xq::json_grammar
