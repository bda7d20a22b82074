#pragma once

#include <string>
#include <string_view>

namespace xq {

// Splits JSON text into tokens, one character at a time with no look-back. Comments
// ("//" to the end of the line, "/* */") and single-quoted strings are accepted when
// allowed. A character that cannot continue a token throws JsonException "Invalid
// character '{0}' in input string".
class JsonLexer {
 public:
  enum class Kind { End, Char, Number, True, False, Null, String };

  explicit JsonLexer(std::string_view input) : p_(input.data()), end_(p_ + input.size()) {}

  Kind Next();
  // The structural character of a Char token.
  char Char() const { return char_; }
  // The text of a Number token (it has passed the number grammar), and whether it has a
  // fraction or an exponent.
  std::string_view NumberText() const { return number_; }
  bool NumberIsDecimal() const { return number_is_decimal_; }
  // The decoded UTF-8 text of a String token. Escaped surrogate pairs become one
  // character; lone surrogates and malformed UTF-8 become U+FFFD.
  const std::string& Text() const { return text_; }
  // After End: whether the input stopped in the middle of a token or comment.
  bool EndedInsideToken() const { return ended_inside_; }

  bool allow_comments = true;
  bool allow_single_quotes = true;

 private:
  Kind EndInside();
  [[noreturn]] void ThrowInvalid(const char* at) const;
  // False when the input ends inside the comment.
  bool SkipComment();
  Kind LexWord(std::string_view word, Kind kind);
  Kind LexNumber();
  Kind LexString(char quote);
  // Reads the four hex digits of a \u escape at p_; -1 when the input ends first.
  long ReadHex4();
  void AppendEscapedUnit(long unit);

  const char* p_;
  const char* end_;
  char char_ = 0;
  std::string_view number_;
  bool number_is_decimal_ = false;
  std::string text_;
  bool ended_inside_ = false;
};

}  // namespace xq
