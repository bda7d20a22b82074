#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/json/json_grammar.h"
#include "framework/json/json_lexer.h"

namespace xq {

// What Read produced. The numbers are part of the reader's interface.
enum class JsonToken : int32_t {
  None = 0,
  ObjectStart = 1,
  PropertyName = 2,
  ObjectEnd = 3,
  ArrayStart = 4,
  ArrayEnd = 5,
  Int = 6,
  Long = 7,
  Float = 8,
  Double = 9,
  String = 10,
  Boolean = 11,
  Null = 12,
};

// Reads one JSON text token by token. The text must be one object or array (no trailing
// commas); reading stops after its closing bracket and never looks at what follows.
// Numbers are typed by their written form: with a point or an exponent a 32-bit float
// when the value is in a float's range (a value too small becomes 0), else a double;
// without, a 32-bit int when it fits, else a 64-bit long. A number beyond those ranges, or
// nesting deeper than kMaxDepth, fails. Failures throw JsonException: "Invalid character
// '{0}' in input string", "Invalid token '{0}' in input string" (a value's kind name or
// a structural character's code) and "Input doesn't evaluate to proper JSON text".
// The text must outlive the reader.
class JsonReader {
 public:
  static constexpr int kMaxDepth = json_grammar::kMaxDepth;

  explicit JsonReader(std::string_view text) : lexer_(text) {}

  // True while it produced a token; false at the end (and for empty or blank text).
  bool Read();
  JsonToken Token() const { return token_; }

  // The property name or string text, and the scalar of a number or bool token.
  const std::string& StringValue() const { return lexer_.Text(); }
  // The same text without a copy, valid until the next Read.
  std::string_view StringView() const { return lexer_.TextView(); }
  int32_t IntValue() const { return static_cast<int32_t>(int_value_); }
  int64_t LongValue() const { return int_value_; }
  float FloatValue() const { return float_value_; }
  double DoubleValue() const { return double_value_; }
  bool BoolValue() const { return bool_value_; }
  // The current token's value, boxed; monostate for structural tokens and null.
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string> Value() const;

  bool EndOfInput() const { return end_of_input_; }
  bool EndOfJson() const { return end_of_json_; }
  bool AllowComments() const { return lexer_.allow_comments; }
  void SetAllowComments(bool on) { lexer_.allow_comments = on; }
  bool AllowSingleQuotedStrings() const { return lexer_.allow_single_quotes; }
  void SetAllowSingleQuotedStrings(bool on) { lexer_.allow_single_quotes = on; }
  // Stops reading; Read gives false from now on.
  void Close() { end_of_input_ = true; }

 private:
  // What the grammar allows next.
  enum class Expect {
    Top,
    KeyOrObjectEnd,
    Key,
    Colon,
    MemberValue,
    CommaOrObjectEnd,
    ValueOrArrayEnd,
    Element,
    CommaOrArrayEnd,
    Done,
  };

  // A value token (scalar or container start); false when the token is not a value.
  bool ReadValue(JsonLexer::Kind kind, bool array_end_allowed);
  void ProcessNumber();
  void Open(bool array);
  void CloseContainer(JsonToken token);
  void AfterValue();

  JsonLexer lexer_;
  std::vector<bool> in_array_;  // the open containers, innermost last
  Expect expect_ = Expect::Top;
  JsonToken token_ = JsonToken::None;
  int64_t int_value_ = 0;
  float float_value_ = 0;
  double double_value_ = 0;
  bool bool_value_ = false;
  bool started_ = false;
  bool end_of_input_ = false;
  bool end_of_json_ = false;
};

}  // namespace xq
