#pragma once

#include <string>
#include <string_view>

namespace xq {

// Text tables write a line break as the three characters "$$$".
std::string RecoverNewLine(std::string_view text);  // "$$$" -> CR LF
std::string ReplaceNewLine(std::string_view text);  // CR LF, then lone CR, then lone LF -> "$$$"

// True when the text holds a character from U+4E00 to U+9FA5.
bool ContainChinese(std::string_view text);

}  // namespace xq
