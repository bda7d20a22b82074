#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/composite_format.h"
#include "framework/localization/localized_dict.h"

namespace xq {

// The lookup every text the player sees goes through, and the helpers for table texts.
class LocalizedUtil {
 public:
  // The text of `key` in the current language, its places filled with the arguments; the key
  // itself (logged) when the tables have no text for it.
  static std::string t(std::string_view key) { return LocalizedDict::Ins().Localized(key, {}); }
  template <class... Args>
  requires(sizeof...(Args) > 0) static std::string t(std::string_view key, Args&&... args) {
    const std::vector<FormatArg> list{FormatArg(std::forward<Args>(args))...};
    return LocalizedDict::Ins().Localized(key, list);
  }
  template <class... Args>
  static std::string T(std::string_view key, Args&&... args) {
    return t(key, std::forward<Args>(args)...);
  }
  template <class... Args>
  static std::string ToLocalized(std::string_view key, Args&&... args) {
    return t(key, std::forward<Args>(args)...);
  }

  // Tables write a line break as the three characters "$$$".
  static std::string RecoverNewLine(std::string_view text);  // "$$$" -> CR LF
  static std::string ReplaceNewLine(std::string_view text);  // CR LF, lone CR, lone LF -> "$$$"
  // True when the text holds a character from U+4E00 to U+9FA5.
  static bool ContainChinese(std::string_view text);
};

}  // namespace xq
