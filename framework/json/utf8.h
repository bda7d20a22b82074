#pragma once
// The one UTF-8 codec of the client. Every layer that reads or cuts text by characters goes
// through it, so that an input field, a text layout and a stored-text check agree on what a
// character is. Malformed input follows the "maximal subpart" practice: each maximal prefix of
// a well-formed sequence that breaks off (and each byte that can start none) is one character,
// U+FFFD wherever a code point is given back.

#include <string>
#include <string_view>

namespace xq::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMalformed = 0x110000;
// The most bytes Encode writes.
inline constexpr int kMaxBytes = 4;

// Decodes the code point at p (p < end) and moves p past it. A malformed sequence
// (overlong, surrogate, beyond U+10FFFF, truncated, stray continuation byte) gives
// kMalformed and skips its maximal subpart: at least one byte.
char32_t Decode(const char*& p, const char* end);

// The code point at byte `pos` of `text` (pos < size), U+FFFD for a malformed sequence; moves
// `pos` past what it read.
char32_t DecodeAt(std::string_view text, size_t& pos);

// Every code point of the text, U+FFFD for each malformed sequence.
std::u32string DecodeText(std::string_view text);

// Whether the text holds no malformed sequence.
bool IsValid(std::string_view text);

// Writes the code point as UTF-8 at out and returns the end; surrogates and values beyond
// U+10FFFF (kMalformed too) write U+FFFD.
inline char* Encode(char* out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Appends the code point as Encode writes it.
void Append(std::string& out, char32_t cp);

// The code points as UTF-8, each as Encode writes it.
std::string EncodeText(std::u32string_view text);

// Whether p starts a three-byte sequence whose lead (E1 to EC, EE, EF) admits every
// continuation byte, so that it can be neither overlong nor a surrogate: most Chinese text,
// which then needs no full decode.
inline bool IsPlainThreeByteSequence(const char* p, const char* end) {
  auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
  if (end - p < 3 || byte(0) < 0xE1 || byte(0) > 0xEF || byte(0) == 0xED) return false;
  return (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80;
}

}  // namespace xq::utf8
