#include "framework/localization/localized_util.h"

#include <cstdint>

namespace xq {
namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

std::string LocalizedUtil::RecoverNewLine(std::string_view text) {
  return ReplaceAll(text, "$$$", "\r\n");
}

std::string LocalizedUtil::ReplaceNewLine(std::string_view text) {
  return ReplaceAll(ReplaceAll(ReplaceAll(text, "\r\n", "$$$"), "\r", "$$$"), "\n", "$$$");
}

bool LocalizedUtil::ContainChinese(std::string_view text) {
  // Every character of the range is three bytes in UTF-8: E4 B8 80 (U+4E00) to E9 BE A5 (U+9FA5).
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if ((b0 & 0xF0) != 0xE0) continue;
    const auto b1 = static_cast<uint8_t>(text[i + 1]);
    const auto b2 = static_cast<uint8_t>(text[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
    const uint32_t code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if (code >= 0x4E00 && code <= 0x9FA5) return true;
  }
  return false;
}

}  // namespace xq
