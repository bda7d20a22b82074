/*
 * Converts line breaks between their table form and real ones, and detects Chinese characters in
 * UTF-8 text.
 */
#include "framework/localization/localized_util.h"

#include "framework/json/utf8.h"

namespace xq {
namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    // The search resumes after the match in the source, so inserted text is never scanned again:
    // "$$$$" becomes CR LF and one "$".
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
  // CR LF has to go first; otherwise its two characters would be replaced separately and yield two
  // marks.
  return ReplaceAll(ReplaceAll(ReplaceAll(text, "\r\n", "$$$"), "\r", "$$$"), "\n", "$$$");
}

bool LocalizedUtil::ContainChinese(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // The loop has no step of its own and relies on DecodeAt to advance pos.
    const char32_t c = utf8::DecodeAt(text, pos);
    if (c >= 0x4E00 && c <= 0x9FA5) return true;
  }
  return false;
}

}  // namespace xq
