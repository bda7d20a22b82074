#pragma once

#include <string>

namespace xq::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMalformed = 0x110000;

// Decodes the code point at p (p < end) and moves p past it. A malformed sequence
// (overlong, surrogate, beyond U+10FFFF, truncated, stray continuation byte) gives
// kMalformed and skips its longest valid-looking prefix, at least one byte.
char32_t Decode(const char*& p, const char* end);

// Appends the code point as UTF-8; surrogates and values beyond U+10FFFF (kMalformed too)
// append U+FFFD.
void Append(std::string& out, char32_t cp);

}  // namespace xq::utf8
