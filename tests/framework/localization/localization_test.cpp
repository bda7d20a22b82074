/*
 * Checks how the client's language is chosen at start, stored and changed, using the packaged
 * tables. A usable stored preference or a language.txt in the streaming folder wins over the
 * device's language, and English is the last resort. StartUp stores the choice under "lang" and
 * loads that language's tables into LocalizedDict, where LocalizedUtil finds its texts. The
 * dictionary is shared by the whole process, so the fixture empties it around each test.
 */
#include "framework/localization/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/localization/localized_dict.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "runtime/testing/test_world.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

// A world over the packaged assets, with its own read-only data folder.
class LocalizationTest : public ::testing::Test {
 protected:
  // Tables left by an earlier test would answer lookups here, and a missing load would go
  // unnoticed.
  LocalizationTest() { LocalizedDict::Ins().UnLoad(); }
  ~LocalizationTest() override { LocalizedDict::Ins().UnLoad(); }

  // The device language is fixed in the world's options, so each one needs a new world, which
  // lives only as long as the caller holds the result.
  std::unique_ptr<rt::test::World> MakeWorld(const std::string& device) {
    return std::make_unique<rt::test::World>(rt::test::WorldOptions{
        .assets = XQ_ASSETS_DIR, .streaming = streaming_.string(), .systemLanguage = device});
  }

  const test::TempFolder folder_{"streaming"};
  const test::InstalledTestKeys keys_;
  // Initialised from folder_, so it must stay declared after it.
  const fs::path streaming_ = folder_.path();
};

TEST_F(LocalizationTest, StartLanguageComesFromPreferenceFileOrDevice) {
  struct Case {
    std::optional<std::string> preference;
    std::optional<std::string> languageFile;
    std::string device;
    LanguageEnum expected;
  };
  // The number 1001 is read as zht. "klingon" does not parse, so the device decides, and ja_JP
  // maps to no known language and ends in en.
  const Case cases[] = {
      {"EN", std::nullopt, "zh_CN", LanguageEnum::en},
      {"fr", std::nullopt, "zh_CN",
       LanguageEnum::fr},  // stored languages are taken whatever they are
      {"1001", std::nullopt, "en_US", LanguageEnum::zht},
      {"klingon", std::nullopt, "vi_VN", LanguageEnum::vi},
      {std::nullopt, std::nullopt, "ja_JP", LanguageEnum::en},
      {std::nullopt, std::nullopt, "zh_TW", LanguageEnum::zht},
      {std::nullopt, std::nullopt, "fr_FR", LanguageEnum::en},  // the client does not run in fr
      {std::nullopt, "vi\n", "zh_CN", LanguageEnum::vi},
      {std::nullopt, "VI", "zh_CN", LanguageEnum::zh},  // the file's letter case matters
  };
  for (const Case& c : cases) {
    // The folder is shared by all cases, so a file from the previous one must go first. Removing a
    // file that is not there is no error.
    fs::remove(streaming_ / "language.txt");
    if (c.languageFile) std::ofstream(streaming_ / "language.txt") << *c.languageFile;
    auto world = MakeWorld(c.device);
    if (c.preference) PlayerPrefsAES::SetString("lang", *c.preference);
    EXPECT_EQ(Localization::ChooseStartLanguage(), c.expected)
        << c.preference.value_or("-") << " / " << c.languageFile.value_or("-") << " / " << c.device;
  }
}

TEST_F(LocalizationTest, StartUpStoresTheLanguageAndLoadsItsTables) {
  struct Case {
    std::string device;
    std::string ok;
  };
  for (const Case& c : {Case{"zh_CN", "确定"}, Case{"zh_HK", "確定"}, Case{"en_GB", "OK"},
                        Case{"vi_VN", "Xác nhận"}}) {
    // Drops the previous case's tables, so the texts below must come from this StartUp.
    LocalizedDict::Ins().UnLoad();
    auto world = MakeWorld(c.device);
    Localization::StartUp();
    EXPECT_EQ(LocalizedUtil::t("COMMON_DIALOG"), c.ok) << c.device;
    // The wording differs by language, so only the filled-in argument is looked for.
    EXPECT_EQ(LocalizedUtil::t("SeasonTitle", 3).find('3') != std::string::npos, true);
    // The preference holds the language's name, such as zht, not its number.
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", std::nullopt),
              std::string(LanguageName(Localization::Language())));
    EXPECT_TRUE(world->HasLog("设置语言:" + std::string(LanguageName(Localization::Language()))));
  }
}

// A stored language without tables is kept: StartUp logs the missing resource and does not switch
// to another language, so lookups show their keys.
TEST_F(LocalizationTest, LanguageWithoutTablesShowsKeys) {
  auto world = MakeWorld("zh_CN");
  PlayerPrefsAES::SetString("lang", "fr");
  Localization::StartUp();
  EXPECT_EQ(Localization::Language(), LanguageEnum::fr);
  EXPECT_EQ(Localization::CurrentPath(), "fr/");
  EXPECT_TRUE(world->HasLog("没有找到当前语言对应的资源UIPrefabText", rt::LogLevel::Error));
  EXPECT_EQ(LocalizedUtil::t("COMMON_DIALOG"), "COMMON_DIALOG");
}

TEST_F(LocalizationTest, SettingTheLanguageTellsTheListener) {
  auto world = MakeWorld("zh_CN");
  // Sets the language the listener should later report as the old one.
  Localization::Init(LanguageEnum::zh);
  std::optional<std::pair<LanguageEnum, LanguageEnum>> change;
  Localization::SetOnLanguageChanged([&](LanguageEnum from, LanguageEnum to) {
    change = {from, to};
  });
  Localization::SetLanguage(LanguageEnum::vi);
  // The listener refers to the local variable change, so it must be gone before the test returns.
  // Clearing it ahead of the ASSERT, which can leave the test early, ensures that.
  Localization::SetOnLanguageChanged(nullptr);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->first, LanguageEnum::zh);
  EXPECT_EQ(change->second, LanguageEnum::vi);
  // Asset paths take the folder of the new language at once, while unkonwn has no folder.
  EXPECT_EQ(Localization::ConvertAssetPath("UI/Flag"), "vi/UI/Flag");
  EXPECT_EQ(Localization::LanguagePath(LanguageEnum::unkonwn), "");
}

}  // namespace
}  // namespace xq
