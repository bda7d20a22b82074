#include "framework/json/json_lexer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "framework/json/json_exception.h"
#include "framework/json/utf8.h"

namespace xq {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr std::array<int8_t, 256> kHexValues = [] {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    if (c >= '0' && c <= '9') {
      values[c] = static_cast<int8_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      values[c] = static_cast<int8_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      values[c] = static_cast<int8_t>(c - 'A' + 10);
    } else {
      values[c] = -1;
    }
  }
  return values;
}();

int HexValue(char c) {
  return kHexValues[static_cast<unsigned char>(c)];
}

// What each two-character escape stands for, 0 where the second character makes none.
constexpr std::array<char, 256> kSimpleEscapes = [] {
  std::array<char, 256> escapes{};
  for (char c : {'"', '\'', '/', '\\'}) escapes[static_cast<unsigned char>(c)] = c;
  escapes['b'] = '\b';
  escapes['f'] = '\f';
  escapes['n'] = '\n';
  escapes['r'] = '\r';
  escapes['t'] = '\t';
  return escapes;
}();

bool EndsPlainRun(char c, char quote) {
  return c == quote || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

// The first quote, backslash or non-ASCII byte at or after p, else end; eight bytes a step.
const char* SkipPlainAscii(const char* p, const char* end, char quote) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    // High bit set in each zero byte; a false mark can only follow a true one.
    auto zero_bytes = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const uint64_t quotes = kOnes * static_cast<unsigned char>(quote);
    const uint64_t backslashes = kOnes * static_cast<unsigned char>('\\');
    while (end - p >= 8) {
      uint64_t bytes;
      std::memcpy(&bytes, p, 8);
      uint64_t stops =
          zero_bytes(bytes ^ quotes) | zero_bytes(bytes ^ backslashes) | (bytes & kHighs);
      if (stops != 0) return p + std::countr_zero(stops) / 8;
      p += 8;
    }
  }
  while (p != end && !EndsPlainRun(*p, quote)) ++p;
  return p;
}

// The value of the eight digits of a little-endian word whose bytes hold 0 to 9, the first
// digit in the lowest byte: pairs, then fours, then all eight are combined by multiplying.
uint32_t EightDigitsValue(uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  constexpr uint64_t kPairs = 0x000000FF000000FFULL;
  digits = ((digits & kPairs) * (100 + (1000000ULL << 32)) +
            ((digits >> 16) & kPairs) * (1 + (10000ULL << 32))) >>
           32;
  return static_cast<uint32_t>(digits);
}

// Reads the digits at p (at least one is there) and moves p past them; the value wraps when
// there are more than 19. Eight digits a step while they last.
uint64_t IntegerDigits(const char*& p, const char* end) {
  uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      uint64_t digits = word ^ 0x3030303030303030ULL;  // digits become 0 to 9
      // High bit set in each byte above 9; a false mark can only follow a true one.
      uint64_t others = ((digits + 0x7676767676767676ULL) | digits) & 0x8080808080808080ULL;
      if (others == 0) {
        value = value * 100000000 + EightDigitsValue(digits);
        p += 8;
        continue;
      }
      int count = std::countr_zero(others) / 8;
      if (count > 0) value = value * kPowers[count] + EightDigitsValue(digits << (64 - 8 * count));
      p += count;
      return value;
    }
  }
  for (; p != end && IsDigit(*p); ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  return value;
}

// The end of a well-formed UTF-8 character at p (a byte from 0x80 up), or null.
const char* WellFormedEnd(const char* p, const char* end) {
  if (utf8::IsPlainThreeByteSequence(p, end)) return p + 3;
  const char* q = p;
  return utf8::Decode(q, end) == utf8::kMalformed ? nullptr : q;
}

}  // namespace

const std::string& JsonLexer::Text() const {
  if (!text_copied_) {
    text_copy_.assign(text_);
    text_copied_ = true;
  }
  return text_copy_;
}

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
  const char* p = p_;
  const char* const start = p;
  auto digits = [&p, this]() {
    while (p != end_ && IsDigit(*p)) ++p;
  };
  // At least one digit must follow; returns false when the input ends first.
  auto need_digit = [&p, this]() {
    if (p == end_) return false;
    if (!IsDigit(*p)) ThrowInvalid(p);
    return true;
  };
  number_is_decimal_ = false;
  bool negative = *p == '-';
  if (negative) ++p;
  if (!need_digit()) return EndInside();
  if (*p == '0') {
    ++p;
    integer_value_ = 0;
  } else {
    uint64_t value = IntegerDigits(p, end_);
    integer_value_ = static_cast<int64_t>(negative ? 0 - value : value);
  }
  if (p != end_ && *p == '.') {
    number_is_decimal_ = true;
    ++p;
    if (!need_digit()) return EndInside();
    digits();
  }
  if (p != end_ && (*p == 'e' || *p == 'E')) {
    number_is_decimal_ = true;
    ++p;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    if (!need_digit()) return EndInside();
    digits();
  }
  if (p != end_) {
    char c = *p;
    if (!IsBlank(c) && c != ',' && c != ']' && c != '}') ThrowInvalid(p);
  }
  p_ = p;
  number_ = std::string_view(start, static_cast<size_t>(p - start));
  return Kind::Number;
}

long JsonLexer::ReadHex4(const char*& p) const {
  long unit = 0;
  for (int i = 0; i < 4; ++i, ++p) {
    if (p == end_) return -1;
    int digit = HexValue(*p);
    if (digit < 0) ThrowInvalid(p);
    unit = unit * 16 + digit;
  }
  return unit;
}

char* JsonLexer::WriteEscapedUnit(char* out, long unit, const char*& p) const {
  if (unit >= 0xDC00 && unit <= 0xDFFF) return utf8::Encode(out, utf8::kReplacement);
  if (unit < 0xD800 || unit > 0xDBFF) return utf8::Encode(out, static_cast<char32_t>(unit));
  // A high surrogate pairs only with an escaped low surrogate right after it.
  if (end_ - p >= 6 && p[0] == '\\' && p[1] == 'u') {
    long low = 0;
    for (int i = 2; i < 6 && low >= 0; ++i) {
      int digit = HexValue(p[i]);
      low = digit < 0 ? -1 : low * 16 + digit;
    }
    if (low >= 0xDC00 && low <= 0xDFFF) {
      p += 6;
      return utf8::Encode(
          out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
    }
  }
  return utf8::Encode(out, utf8::kReplacement);
}

char* JsonLexer::Grow(char* out, size_t more) {
  size_t used = static_cast<size_t>(out - decoded_.data());
  decoded_.resize(std::max({decoded_.size() * 2, used + more, size_t{64}}));
  return decoded_.data() + used;
}

JsonLexer::Kind JsonLexer::LexString(char quote) {
  text_copied_ = false;
  const char* start = p_;
  // Most strings need no decoding: they are read in place.
  for (;;) {
    p_ = SkipPlainAscii(p_, end_, quote);
    if (p_ == end_) return EndInside();
    if (*p_ == quote) {
      text_ = std::string_view(start, static_cast<size_t>(p_ - start));
      ++p_;
      return Kind::String;
    }
    if (*p_ == '\\') break;
    const char* next = WellFormedEnd(p_, end_);
    if (next == nullptr) break;
    p_ = next;
  }
  return DecodeString(start, quote);
}

JsonLexer::Kind JsonLexer::DecodeString(const char* start, char quote) {
  const char* p = p_;
  char* out = decoded_.data();
  char* limit = out + decoded_.size();
  // Room for a run of `bytes` and the character after it.
  auto room = [&](size_t bytes) {
    if (static_cast<size_t>(limit - out) < bytes + utf8::kMaxBytes) {
      out = Grow(out, bytes + utf8::kMaxBytes);
      limit = decoded_.data() + decoded_.size();
    }
  };
  room(static_cast<size_t>(p - start));
  std::memcpy(out, start, static_cast<size_t>(p - start));
  out += p - start;
  for (;;) {
    const char* run = p;
    p = SkipPlainAscii(p, end_, quote);
    size_t length = static_cast<size_t>(p - run);
    room(length);
    if (length != 0) {
      std::memcpy(out, run, length);
      out += length;
    }
    if (p == end_) return EndInside();
    if (*p == quote) {
      text_ = std::string_view(decoded_.data(), static_cast<size_t>(out - decoded_.data()));
      p_ = p + 1;
      return Kind::String;
    }
    // Escapes and non-ASCII characters, back to back as in Chinese text.
    for (;;) {
      room(0);
      if (*p != '\\') {
        const char* next = WellFormedEnd(p, end_);
        if (next == nullptr) {
          utf8::Decode(p, end_);  // past the malformed bytes
          out = utf8::Encode(out, utf8::kReplacement);
        } else {
          while (p != next) *out++ = *p++;
        }
      } else if (++p == end_) {
        return EndInside();
      } else if (*p == 'u') {
        ++p;
        long unit;
        int a, b, c, d;
        if (end_ - p >= 4 && ((a = HexValue(p[0])) | (b = HexValue(p[1])) | (c = HexValue(p[2])) |
                              (d = HexValue(p[3]))) >= 0) {
          unit = (a << 12) | (b << 8) | (c << 4) | d;
          p += 4;
        } else if ((unit = ReadHex4(p)) < 0) {
          return EndInside();
        }
        out = unit < 0xD800 || unit > 0xDFFF ? utf8::Encode(out, static_cast<char32_t>(unit))
                                             : WriteEscapedUnit(out, unit, p);
      } else {
        char decoded = kSimpleEscapes[static_cast<unsigned char>(*p)];
        if (decoded == 0) ThrowInvalid(p);
        *out++ = decoded;
        ++p;
      }
      if (p == end_ || (*p != '\\' && static_cast<unsigned char>(*p) < 0x80)) break;
    }
  }
}

}  // namespace xq
