/*
 * Turns UTF-8 bytes into code points and back. Decode holds the rules for reading; the other
 * readers advance through the position it moves and differ in how they take kMalformed: DecodeAt,
 * and DecodeText through it, give U+FFFD, while IsValid stops there. Append and EncodeText write
 * through Encode, so decoding and re-encoding a malformed text yields a well-formed one.
 */
#include "framework/json/utf8.h"

namespace xq::utf8 {
namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

char32_t Decode(const char*& p, const char* end) {
  auto byte = [](const char* at) { return static_cast<unsigned char>(*at); };
  unsigned char lead = byte(p);
  if (lead < 0x80) {
    ++p;
    return lead;
  }
  int length;
  char32_t cp;
  // The allowed range of the second byte narrows for the leads whose sequences could be
  // overlong, surrogates or beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++p;
    return kMalformed;
  }
  const char* q = p + 1;
  for (int i = 1; i < length; ++i, ++q) {
    if (q == end) {
      p = q;
      return kMalformed;
    }
    unsigned char c = byte(q);
    bool ok = i == 1 ? (c >= low && c <= high) : IsContinuation(c);
    if (!ok) {
      // The byte that breaks the sequence is left unread, as it may start the next character: E4
      // B8 41 gives one kMalformed, then 'A'.
      p = q;
      return kMalformed;
    }
    // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
    cp = (cp << 6) | (c & 0x3F);
  }
  p = q;
  return cp;
}

char32_t DecodeAt(std::string_view text, size_t& pos) {
  const char* p = text.data() + pos;
  const char32_t cp = Decode(p, text.data() + text.size());
  pos = static_cast<size_t>(p - text.data());
  // A genuine U+FFFD in the text looks the same from here on; only Decode tells them apart.
  return cp == kMalformed ? kReplacement : cp;
}

std::u32string DecodeText(std::string_view text) {
  std::u32string out;
  for (size_t pos = 0; pos < text.size();) out.push_back(DecodeAt(text, pos));
  return out;
}

bool IsValid(std::string_view text) {
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end;) {
    if (Decode(p, end) == kMalformed) return false;
  }
  return true;
}

void Append(std::string& out, char32_t cp) {
  char bytes[kMaxBytes];
  out.append(bytes, Encode(bytes, cp));
}

std::string EncodeText(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) Append(out, cp);
  return out;
}

}  // namespace xq::utf8
