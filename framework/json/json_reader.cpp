#include "framework/json/json_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "framework/json/json_exception.h"

namespace xq {
namespace {

using Kind = JsonLexer::Kind;

[[noreturn]] void ThrowOutOfRange(std::string_view text) {
  throw JsonException("Number '" + std::string(text) + "' out of range in input string");
}

// Whether a decimal text beyond a double's range is too large (rather than too small):
// the sign of its decimal exponent.
bool IsTooLarge(std::string_view text) {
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
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  long long magnitude = integer_digits > 0 ? integer_digits + exponent : exponent - fraction_zeros;
  return magnitude > 0;
}

}  // namespace

bool JsonReader::Read() {
  if (end_of_input_ || end_of_json_) return false;
  for (;;) {
    Kind kind = lexer_.Next();
    if (kind == Kind::End) {
      end_of_input_ = true;
      token_ = JsonToken::None;
      if (!started_ && !lexer_.EndedInsideToken()) return false;
      throw JsonException("Input doesn't evaluate to proper JSON text");
    }
    started_ = true;
    char c = kind == Kind::Char ? lexer_.Char() : 0;
    switch (expect_) {
      case Expect::Top:
        if (c == '{' || c == '[') {
          Open(c == '[');
          return true;
        }
        break;
      case Expect::KeyOrObjectEnd:
        if (c == '}') {
          CloseContainer(JsonToken::ObjectEnd);
          return true;
        }
        [[fallthrough]];
      case Expect::Key:
        if (kind == Kind::String) {
          token_ = JsonToken::PropertyName;
          expect_ = Expect::Colon;
          return true;
        }
        break;
      case Expect::Colon:
        if (c == ':') {
          expect_ = Expect::MemberValue;
          continue;
        }
        break;
      case Expect::MemberValue:
      case Expect::Element:
        if (ReadValue(kind, false)) return true;
        break;
      case Expect::ValueOrArrayEnd:
        if (ReadValue(kind, true)) return true;
        break;
      case Expect::CommaOrObjectEnd:
      case Expect::CommaOrArrayEnd: {
        bool in_array = expect_ == Expect::CommaOrArrayEnd;
        if (c == ',') {
          expect_ = in_array ? Expect::Element : Expect::Key;
          continue;
        }
        if (c == (in_array ? ']' : '}')) {
          CloseContainer(in_array ? JsonToken::ArrayEnd : JsonToken::ObjectEnd);
          return true;
        }
        break;
      }
      case Expect::Done:
        return false;
    }
    ThrowInvalidToken(kind);
  }
}

void JsonReader::ThrowInvalidToken(Kind kind) const {
  std::string shown;
  switch (kind) {
    case Kind::Char: shown = std::to_string(static_cast<unsigned char>(lexer_.Char())); break;
    case Kind::Number: shown = "Number"; break;
    case Kind::True: shown = "True"; break;
    case Kind::False: shown = "False"; break;
    case Kind::Null: shown = "Null"; break;
    case Kind::String: shown = "CharString"; break;
    case Kind::End: shown = "End"; break;
  }
  throw JsonException("Invalid token '" + shown + "' in input string");
}

bool JsonReader::ReadValue(Kind kind, bool array_end_allowed) {
  switch (kind) {
    case Kind::Char: {
      char c = lexer_.Char();
      if (c == '{' || c == '[') {
        Open(c == '[');
        return true;
      }
      if (c == ']' && array_end_allowed) {
        CloseContainer(JsonToken::ArrayEnd);
        return true;
      }
      return false;
    }
    case Kind::Number: ProcessNumber(lexer_.NumberText(), lexer_.NumberIsDecimal()); break;
    case Kind::True:
    case Kind::False:
      token_ = JsonToken::Boolean;
      bool_value_ = kind == Kind::True;
      break;
    case Kind::Null: token_ = JsonToken::Null; break;
    case Kind::String: token_ = JsonToken::String; break;
    case Kind::End: return false;
  }
  AfterValue();
  return true;
}

void JsonReader::ProcessNumber(std::string_view text, bool decimal) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (decimal) {
    auto as_float = std::from_chars(first, last, float_value_);
    if (as_float.ec == std::errc()) {
      token_ = JsonToken::Float;
      return;
    }
    auto as_double = std::from_chars(first, last, double_value_);
    bool too_large = as_double.ec == std::errc() ? std::fabs(double_value_) > 1 : IsTooLarge(text);
    if (!too_large) {
      // Too small for a float: it reads as zero.
      token_ = JsonToken::Float;
      float_value_ = text.front() == '-' ? -0.0f : 0.0f;
      return;
    }
    if (as_double.ec != std::errc()) ThrowOutOfRange(text);
    token_ = JsonToken::Double;
    return;
  }
  bool negative = *first == '-';
  size_t digits = text.size() - (negative ? 1 : 0);
  if (digits <= 18) {  // cannot overflow: the common case without a library call
    int64_t value = 0;
    for (const char* p = first + (negative ? 1 : 0); p != last; ++p) value = value * 10 + (*p - '0');
    int_value_ = negative ? -value : value;
  } else if (std::from_chars(first, last, int_value_).ec != std::errc()) {
    ThrowOutOfRange(text);
  }
  bool fits_int = int_value_ >= std::numeric_limits<int32_t>::min() &&
                  int_value_ <= std::numeric_limits<int32_t>::max();
  token_ = fits_int ? JsonToken::Int : JsonToken::Long;
}

void JsonReader::Open(bool array) {
  if (in_array_.size() >= static_cast<size_t>(kMaxDepth)) {
    throw JsonException("Input nests deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  in_array_.push_back(array);
  token_ = array ? JsonToken::ArrayStart : JsonToken::ObjectStart;
  expect_ = array ? Expect::ValueOrArrayEnd : Expect::KeyOrObjectEnd;
}

void JsonReader::CloseContainer(JsonToken token) {
  in_array_.pop_back();
  token_ = token;
  if (in_array_.empty()) {
    expect_ = Expect::Done;
    end_of_json_ = true;
  } else {
    AfterValue();
  }
}

void JsonReader::AfterValue() {
  expect_ = in_array_.back() ? Expect::CommaOrArrayEnd : Expect::CommaOrObjectEnd;
}

std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>
JsonReader::Value() const {
  switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String: return StringValue();
    case JsonToken::Int: return IntValue();
    case JsonToken::Long: return LongValue();
    case JsonToken::Float: return FloatValue();
    case JsonToken::Double: return DoubleValue();
    case JsonToken::Boolean: return BoolValue();
    default: return std::monostate{};
  }
}

}  // namespace xq
