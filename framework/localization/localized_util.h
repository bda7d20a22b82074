#pragma once

#include <string>
#include <string_view>

namespace xq {

// Helpers for the texts of the text tables.
class LocalizedUtil {
 public:
  // Tables write a line break as the three characters "$$$".
  static std::string RecoverNewLine(std::string_view text);  // "$$$" -> CR LF
  static std::string ReplaceNewLine(std::string_view text);  // CR LF, lone CR, lone LF -> "$$$"
  // True when the text holds a character from U+4E00 to U+9FA5.
  static bool ContainChinese(std::string_view text);
};

}  // namespace xq
