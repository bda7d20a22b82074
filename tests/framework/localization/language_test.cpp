/*
 * Checks the two ways a string becomes a LanguageEnum. ParseLanguage reads the enum's own names
 * and numbers and gives nullopt for the rest, while LanguageOfDevice maps locale codes and
 * language names and gives unkonwn where it has no match.
 */
#include "framework/localization/language.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// Surrounding white space is dropped, and a number counts only if an enumerator has that value:
// 2000 is en, 1234 is nothing. Since 0 parses to unkonwn, a result with a value need not be a
// usable language.
TEST(Language, ParsesNamesAndNumbers) {
  struct Case {
    const char* text;
    LetterCase letterCase;
    std::optional<LanguageEnum> expected;
  };
  const Case cases[] = {
      {"zh", LetterCase::kSignificant, LanguageEnum::zh},
      {" vi\n", LetterCase::kSignificant, LanguageEnum::vi},
      {"EN", LetterCase::kSignificant, std::nullopt},
      {"EN", LetterCase::kIgnored, LanguageEnum::en},
      {"Zht", LetterCase::kIgnored, LanguageEnum::zht},
      {"fr", LetterCase::kIgnored, LanguageEnum::fr},
      {"2000", LetterCase::kSignificant, LanguageEnum::en},
      {"0", LetterCase::kSignificant, LanguageEnum::unkonwn},
      {"1234", LetterCase::kSignificant, std::nullopt},
      {"", LetterCase::kIgnored, std::nullopt},
      {"japanese", LetterCase::kIgnored, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLanguage(c.text, c.letterCase), c.expected) << c.text;
  EXPECT_EQ(LanguageName(LanguageEnum::zht), "zht");
  EXPECT_EQ(LanguageName(LanguageEnum::unkonwn), "unkonwn");
}

// Chinese is split by script or region: Hant, TW and HK give zht, while plain zh gives zh. Both -
// and _ may part the code, and an encoding such as .UTF-8 does not matter.
TEST(Language, MapsDeviceLanguages) {
  struct Case {
    const char* device;
    LanguageEnum expected;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", LanguageEnum::zh},
      {"zh", LanguageEnum::zh},
      {"zh-Hans", LanguageEnum::zh},
      {"zh_TW.UTF-8", LanguageEnum::zht},
      {"zh-Hant-HK", LanguageEnum::zht},
      {"zh_HK", LanguageEnum::zht},
      {"ChineseTraditional", LanguageEnum::zht},
      {"ChineseSimplified", LanguageEnum::zh},
      {"Chinese", LanguageEnum::zh},
      {"en_US.UTF-8", LanguageEnum::en},
      {"English", LanguageEnum::en},
      {"vi_VN", LanguageEnum::vi},
      {"fr_FR", LanguageEnum::fr},
      {"ja_JP.UTF-8", LanguageEnum::unkonwn},
      {"Japanese", LanguageEnum::unkonwn},
      {"C", LanguageEnum::unkonwn},
      {"", LanguageEnum::unkonwn},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageOfDevice(c.device), c.expected) << c.device;
}

}  // namespace
}  // namespace xq
