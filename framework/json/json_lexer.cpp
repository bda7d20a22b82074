#include "framework/json/json_lexer.h"

#include "framework/json/json_exception.h"
#include "framework/json/utf8.h"

namespace xq {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

JsonLexer::Kind JsonLexer::EndInside() {
  ended_inside_ = true;
  p_ = end_;
  return Kind::End;
}

void JsonLexer::ThrowInvalid(const char* at) const {
  const char* q = at;
  std::string shown;
  utf8::Append(shown, utf8::Decode(q, end_));
  throw JsonException("Invalid character '" + shown + "' in input string");
}

JsonLexer::Kind JsonLexer::Next() {
  for (;;) {
    while (p_ != end_ && IsBlank(*p_)) ++p_;
    if (p_ == end_) {
      ended_inside_ = false;
      return Kind::End;
    }
    char c = *p_;
    switch (c) {
      case '{':
      case '}':
      case '[':
      case ']':
      case ',':
      case ':':
        ++p_;
        char_ = c;
        return Kind::Char;
      case '"':
        ++p_;
        return LexString('"');
      case '\'':
        if (!allow_single_quotes) ThrowInvalid(p_);
        ++p_;
        return LexString('\'');
      case '/':
        if (!allow_comments) ThrowInvalid(p_);
        if (!SkipComment()) return EndInside();
        continue;
      case 't':
        return LexWord("true", Kind::True);
      case 'f':
        return LexWord("false", Kind::False);
      case 'n':
        return LexWord("null", Kind::Null);
      default:
        if (c == '-' || IsDigit(c)) return LexNumber();
        ThrowInvalid(p_);
    }
  }
}

bool JsonLexer::SkipComment() {
  ++p_;  // the '/'
  if (p_ == end_) return false;
  if (*p_ == '/') {
    while (p_ != end_ && *p_ != '\n') ++p_;
    if (p_ != end_) ++p_;
    return true;
  }
  if (*p_ != '*') ThrowInvalid(p_);
  ++p_;
  for (; p_ != end_; ++p_) {
    if (*p_ == '*' && p_ + 1 != end_ && p_[1] == '/') {
      p_ += 2;
      return true;
    }
  }
  return false;
}

JsonLexer::Kind JsonLexer::LexWord(std::string_view word, Kind kind) {
  ++p_;
  for (size_t i = 1; i < word.size(); ++i, ++p_) {
    if (p_ == end_) return EndInside();
    if (*p_ != word[i]) ThrowInvalid(p_);
  }
  return kind;
}

JsonLexer::Kind JsonLexer::LexNumber() {
  const char* start = p_;
  auto digits = [this]() {
    while (p_ != end_ && IsDigit(*p_)) ++p_;
  };
  // At least one digit must follow; returns false when the input ends first.
  auto need_digit = [this]() {
    if (p_ == end_) return false;
    if (!IsDigit(*p_)) ThrowInvalid(p_);
    return true;
  };
  number_is_decimal_ = false;
  if (*p_ == '-') ++p_;
  if (!need_digit()) return EndInside();
  if (*p_ == '0') {
    ++p_;
  } else {
    digits();
  }
  if (p_ != end_ && *p_ == '.') {
    number_is_decimal_ = true;
    ++p_;
    if (!need_digit()) return EndInside();
    digits();
  }
  if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
    number_is_decimal_ = true;
    ++p_;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (!need_digit()) return EndInside();
    digits();
  }
  if (p_ != end_) {
    char c = *p_;
    if (!IsBlank(c) && c != ',' && c != ']' && c != '}') ThrowInvalid(p_);
  }
  number_ = std::string_view(start, static_cast<size_t>(p_ - start));
  return Kind::Number;
}

long JsonLexer::ReadHex4() {
  long unit = 0;
  for (int i = 0; i < 4; ++i, ++p_) {
    if (p_ == end_) return -1;
    int digit = HexValue(*p_);
    if (digit < 0) ThrowInvalid(p_);
    unit = unit * 16 + digit;
  }
  return unit;
}

void JsonLexer::AppendEscapedUnit(long unit) {
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    utf8::Append(text_, utf8::kReplacement);
    return;
  }
  if (unit < 0xD800 || unit > 0xDBFF) {
    utf8::Append(text_, static_cast<char32_t>(unit));
    return;
  }
  // A high surrogate pairs only with an escaped low surrogate right after it.
  if (end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
    long low = 0;
    for (int i = 2; i < 6 && low >= 0; ++i) {
      int digit = HexValue(p_[i]);
      low = digit < 0 ? -1 : low * 16 + digit;
    }
    if (low >= 0xDC00 && low <= 0xDFFF) {
      p_ += 6;
      utf8::Append(text_, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
      return;
    }
  }
  utf8::Append(text_, utf8::kReplacement);
}

JsonLexer::Kind JsonLexer::LexString(char quote) {
  text_.clear();
  const char* run = p_;
  while (p_ != end_) {
    unsigned char c = static_cast<unsigned char>(*p_);
    if (c == static_cast<unsigned char>(quote)) {
      text_.append(run, p_);
      ++p_;
      return Kind::String;
    }
    if (c == '\\') {
      text_.append(run, p_);
      if (++p_ == end_) return EndInside();
      switch (*p_) {
        case '"':
        case '\'':
        case '/':
        case '\\': text_.push_back(*p_); break;
        case 'b': text_.push_back('\b'); break;
        case 'f': text_.push_back('\f'); break;
        case 'n': text_.push_back('\n'); break;
        case 'r': text_.push_back('\r'); break;
        case 't': text_.push_back('\t'); break;
        case 'u': {
          ++p_;
          long unit = ReadHex4();
          if (unit < 0) return EndInside();
          AppendEscapedUnit(unit);
          run = p_;
          continue;
        }
        default: ThrowInvalid(p_);
      }
      run = ++p_;
      continue;
    }
    if (c >= 0x80) {
      const char* start = p_;
      if (utf8::Decode(p_, end_) == utf8::kMalformed) {
        text_.append(run, start);
        utf8::Append(text_, utf8::kReplacement);
        run = p_;
      }
      continue;
    }
    ++p_;
  }
  return EndInside();
}

}  // namespace xq
