#include "platform/gamecenter/gamecenter_urls.h"

#include <cctype>

namespace xq {
namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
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
    url += ch == '.' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return url;
}

std::string PageUrl(std::string_view base, std::string_view path,
                    std::initializer_list<QueryParam> params) {
  std::string url(base);
  url += path;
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
