// The time texts and numerals looked up in the text tables of the current language.
#include <gtest/gtest.h>

#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/storage/cipher_settings.h"
#include "framework/util/time_util.h"
#include "framework/util/utils.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

constexpr int64_t kNow = 1'700'000'000;

// The world member is built before SetUp runs, so the table is added inside a live world. The
// table holds just the keys these tests reach.
class LocalizedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    CipherSettings::Install(test::TestCipherSettings());
    ASSERT_TRUE(LocalizedDict::Ins().AddTable("test", R"({
      "TimeSpan_Second": "{0}s ago", "TimeSpan_Min": "{0}m ago", "TimeSpan_Hour": "{0}h ago",
      "TimeSpan_Day": "{0}d ago", "TimeSpan_Long": "long ago",
      "UI_TIMEUTIL_STALLTIMESPAN_1": "{0} min", "UI_TIMEUTIL_STALLTIMESPAN_4": "over a month",
      "UI_UTILS": "零", "UI_UTILS_1": "一", "UI_UTILS_2": "二", "UI_UTILS_3": "三",
      "UI_UTILS_4": "四", "UI_UTILS_5": "五", "UI_UTILS_6": "六", "UI_UTILS_7": "七",
      "UI_UTILS_8": "八", "UI_UTILS_9": "九", "UI_UTILS_10": "十",
      "SeasonTitle": "S{0}"})"));
  }
  // The dictionary and the cipher settings are shared by the whole process, so both are undone
  // here to keep them from leaking into other tests.
  void TearDown() override {
    LocalizedDict::Ins().UnLoad();
    CipherSettings::Install(std::nullopt);
  }

  // The clock starts at kNow, which lets the cases below name exact instants around it.
  rt::test::World w{{.unixTime = kNow}};
};

// The argument is an instant, not a duration. One in the future counts as 0 seconds ago, and
// partial units are cut: 30 days less one second is 2591999 seconds, which gives 29 days.
TEST_F(LocalizedTexts, TimeSpansCountFromNow) {
  const std::pair<int64_t, const char*> cases[] = {
      {kNow + 90, "0s ago"},
      {kNow - 59, "59s ago"},
      {kNow - 3599, "59m ago"},
      {kNow - 86399, "23h ago"},
      {kNow - 30 * 86400 + 1, "29d ago"},
      {kNow - 30 * 86400, "long ago"},
  };
  for (const auto& [then, expected] : cases) EXPECT_EQ(TimeUtil::TimeSpan(then), expected) << then;
  // Unlike TimeSpan, this takes a length in seconds and does not look at the clock. The longest
  // text has no placeholder to fill.
  EXPECT_EQ(TimeUtil::StallTimeSpan(60), "1 min");
  EXPECT_EQ(TimeUtil::StallTimeSpan(2592000), "over a month");
}

// Zero to ten have their own table entries; numbers on either side of that range are written in
// plain digits.
TEST_F(LocalizedTexts, ChineseNumbersComeFromTheTableUpToTen) {
  const char* numerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (int n = 0; n <= 10; ++n) EXPECT_EQ(Utils::GetChineseNumber(n), numerals[n]) << n;
  EXPECT_EQ(Utils::GetChineseNumber(11), "11");
  EXPECT_EQ(Utils::GetChineseNumber(-1), "-1");
}

// The table stays the same for all four languages and only the number put into S{0} changes: the
// two Chinese ones take the numeral from the table, the others the digit.
TEST_F(LocalizedTexts, SeasonTitleWritesTheNumberByLanguage) {
  const std::pair<LanguageEnum, const char*> cases[] = {{LanguageEnum::en, "S3"},
                                                        {LanguageEnum::vi, "S3"},
                                                        {LanguageEnum::zh, "S三"},
                                                        {LanguageEnum::zht, "S三"}};
  for (const auto& [language, expected] : cases) {
    Localization::Init(language);
    EXPECT_EQ(Utils::SeasonTitle(3), expected) << LanguageName(language);
  }
}

}  // namespace
}  // namespace xq
