/*
 * Builds the addresses of service actions and web pages as text. PageUrl encodes parameter values
 * only and ApiUrl encodes nothing, so bases, paths, actions and parameter names must already be
 * fit for a URL.
 */
#include "platform/gamecenter/gamecenter_urls.h"

namespace xq {
namespace {

// ASCII only, whatever the C locale says is a letter (in a single-byte locale bytes above 127
// can be letters, and would pass unescaped).
bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

bool IsUnreserved(unsigned char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Unsigned, so that bytes above 127 stay in 128 to 255; a negative value would make `c >> 4`
    // index before kHex. Byte 0xE4 splits into 14 and 4 and gives "%E4".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string ApiUrl(std::string_view base, std::string_view action) {
  std::string url(base);
  url += "/api/";
  for (const char ch : action) {
    url += ch == '.' ? '/' : AsciiLower(ch);
  }
  return url;
}

std::string PageUrl(std::string_view base, std::string_view path,
                    std::initializer_list<QueryParam> params) {
  std::string url(base);
  url += path;
  // The first parameter gets '?' and later ones '&': a=1 and b="x y" give "?a=1&b=x%20y". With no
  // parameters the loop adds nothing, not even the '?'.
  char separator = '?';
  for (const QueryParam& param : params) {
    url += separator;
    url += param.name;
    url += '=';
    url += PercentEncode(param.value);
    separator = '&';
  }
  return url;
}

}  // namespace xq
