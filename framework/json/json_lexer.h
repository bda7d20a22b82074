#pragma once

#include <cstdint>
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
  // Consumes c when it is the next character after blanks; false leaves the rest to Next,
  // which also reads comments. A short way over the separators.
  bool Skip(char c) {
    while (p_ != end_ && IsBlank(*p_)) ++p_;
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  // The structural character of a Char token.
  char Char() const { return char_; }
  // The text of a Number token (it has passed the number grammar), and whether it has a
  // fraction or an exponent.
  std::string_view NumberText() const { return number_; }
  bool NumberIsDecimal() const { return number_is_decimal_; }
  // The value of a Number token without fraction or exponent that has at most
  // kExactIntegerDigits digits (so that it cannot have overflowed).
  static constexpr size_t kExactIntegerDigits = 18;
  int64_t NumberIntegerValue() const { return integer_value_; }
  // The decoded UTF-8 text of a String token, valid until the next token. Escaped
  // surrogate pairs become one character; lone surrogates and malformed UTF-8 become
  // U+FFFD. TextView is the input itself when the string needed no decoding; Text copies.
  std::string_view TextView() const { return text_; }
  const std::string& Text() const;
  // After End: whether the input stopped in the middle of a token or comment.
  bool EndedInsideToken() const { return ended_inside_; }

  bool allow_comments = true;
  bool allow_single_quotes = true;

 private:
  static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  Kind EndInside();
  [[noreturn]] void ThrowInvalid(const char* at) const;
  // False when the input ends inside the comment.
  bool SkipComment();
  Kind LexWord(std::string_view word, Kind kind);
  Kind LexNumber();
  Kind LexString(char quote);
  // The rest of a string from p_ on, where the first escape or malformed byte stands;
  // [start, p_) is plain text already.
  Kind DecodeString(const char* start, char quote);
  // Reads the four hex digits of a \u escape at p and moves p past them; -1 when the input
  // ends first.
  long ReadHex4(const char*& p) const;
  // Writes the character of a \u escape whose digits end at p (after a high surrogate, its
  // low pair when one follows, moving p past it) and returns the end.
  char* WriteEscapedUnit(char* out, long unit, const char*& p) const;
  // Makes room for `more` bytes at out in decoded_; returns where out now is.
  char* Grow(char* out, size_t more);

  const char* p_;
  const char* end_;
  char char_ = 0;
  std::string_view number_;
  bool number_is_decimal_ = false;
  int64_t integer_value_ = 0;
  std::string_view text_;
  std::string decoded_;  // storage for decoded strings; its size is only its capacity
  mutable std::string text_copy_;
  mutable bool text_copied_ = false;
  bool ended_inside_ = false;
};

}  // namespace xq
