#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// A display language; its name is also its resource folder and its stored preference text.
enum class LanguageEnum : int32_t {
  unkonwn = 0,
  zh = 1000,
  zht = 1001,
  en = 2000,
  fr = 3000,
  vi = 4000,
};

// "zh", "zht", "en", "fr", "vi"; "unkonwn" for 0.
std::string_view LanguageName(LanguageEnum language);

enum class LetterCase { kSignificant, kIgnored };

// A language by name or by decimal number (blanks around it ignored). Nothing for text that
// names no language; a number that is not a language value also gives nothing.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, LetterCase letterCase);

// A device language, given as a locale code ("zh_CN.UTF-8", "zh-Hant", "en_US", "vi") or a
// language name ("ChineseTraditional", "English"): unkonwn for every language the client has
// no value for.
LanguageEnum LanguageOfDevice(std::string_view deviceLanguage);

// True for the languages the client runs in: zh, zht, en and vi.
bool IsPlayableLanguage(LanguageEnum language);

}  // namespace xq
