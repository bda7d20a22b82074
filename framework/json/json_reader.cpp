/*
 * Turns the lexer's tokens into a checked sequence of JSON events, one for each successful Read.
 * The state lives in expect_, which says what the grammar allows next, and in in_array_, which
 * remembers the kind of each open container so that the right state returns when an inner one
 * closes. Commas and colons only move expect_ and are never reported. Scalars are kept in the
 * reader's fields, but string text stays in the lexer, so it has to be fetched before the next
 * Read.
 */
#include "framework/json/json_reader.h"

#include "framework/json/json_grammar.h"

namespace xq {
namespace {

using Kind = JsonLexer::Kind;

}  // namespace

bool JsonReader::Read() {
  if (end_of_input_ || end_of_json_) return false;
  for (;;) {
    Kind kind = lexer_.Next();
    if (kind == Kind::End) {
      end_of_input_ = true;
      token_ = JsonToken::None;
      if (!started_ && !lexer_.EndedInsideToken()) return false;
      json_grammar::ThrowIncomplete();
    }
    started_ = true;
    // Stays 0 for tokens other than Char, so a string holding "{" cannot pass for a bracket.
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
        // A key is also valid right after '{'. After a comma the state is Key, which has no '}'
        // case, so {"a":1,} is rejected.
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
    json_grammar::ThrowInvalidToken(lexer_, kind);
  }
}

// On false nothing has changed, and Read reports the token as invalid. Brackets return early
// because Open and CloseContainer set expect_ themselves; scalars share AfterValue.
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
    case Kind::Number:
      ProcessNumber();
      break;
    case Kind::True:
    case Kind::False:
      token_ = JsonToken::Boolean;
      bool_value_ = kind == Kind::True;
      break;
    case Kind::Null:
      token_ = JsonToken::Null;
      break;
    case Kind::String:
      token_ = JsonToken::String;
      break;
    case Kind::End:
      return false;
  }
  AfterValue();
  return true;
}

// Only the field that matches the token is written; the others keep values of earlier tokens.
void JsonReader::ProcessNumber() {
  using NumberKind = json_grammar::Number::Kind;
  json_grammar::Number number = json_grammar::ReadNumber(lexer_);
  switch (number.kind) {
    case NumberKind::Int:
    case NumberKind::Long:
      token_ = number.kind == NumberKind::Int ? JsonToken::Int : JsonToken::Long;
      int_value_ = number.integer;
      break;
    case NumberKind::Float:
      token_ = JsonToken::Float;
      float_value_ = number.single;
      break;
    case NumberKind::Double:
      token_ = JsonToken::Double;
      double_value_ = number.real;
      break;
  }
}

void JsonReader::Open(bool array) {
  // Tested before the push, so 512 containers may be open and the 513th throws.
  if (in_array_.size() >= static_cast<size_t>(kMaxDepth)) json_grammar::ThrowTooDeep();
  in_array_.push_back(array);
  token_ = array ? JsonToken::ArrayStart : JsonToken::ObjectStart;
  expect_ = array ? Expect::ValueOrArrayEnd : Expect::KeyOrObjectEnd;
}

void JsonReader::CloseContainer(JsonToken token) {
  // Popped first, so that AfterValue sees the parent: in [[1]] the first ']' returns to the outer
  // array and the second finishes the text.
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
  // Needs an open container, since back() on an empty vector is undefined. Top accepts only '{' or
  // '[', so a scalar always has one.
  expect_ = in_array_.back() ? Expect::CommaOrArrayEnd : Expect::CommaOrObjectEnd;
}

std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string> JsonReader::Value()
    const {
  switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String:
      return StringValue();
    case JsonToken::Int:
      return IntValue();
    case JsonToken::Long:
      return LongValue();
    case JsonToken::Float:
      return FloatValue();
    case JsonToken::Double:
      return DoubleValue();
    case JsonToken::Boolean:
      return BoolValue();
    default:
      return std::monostate{};
  }
}

}  // namespace xq
