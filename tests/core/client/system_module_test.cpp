/*
 * Feeds SystemModule small JSON tables and checks the tuning values and texts it reads from them,
 * then checks the packaged data through a started Client. MiscConfig() wraps rows into a table,
 * Start() loads the text into a JsonLiteDB and runs Init, and WarningsNaming() counts the
 * complaints. The tests create the world first, because the warnings are read back from its log.
 */
#include "core/client/system_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/storage/cipher_settings.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/testing/test_world.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the warnings that begin with MiscConfig and hold the key in double quotes. The quotes
// keep a key from matching inside a longer one: a line about "ModeEnterCostMax" does not count for
// "ModeEnterCost".
size_t WarningsNaming(const rt::test::World& w, std::string_view key) {
  std::string quoted = "\"";
  quoted.append(key).append("\"");
  size_t count = 0;
  for (const rt::LogLine& line : w.Logs()) {
    if (line.level == rt::LogLevel::Warning && line.text.starts_with("MiscConfig") &&
        line.text.find(quoted) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

// Starts a module on a "Data" text; start-up must go on in every case.
void Start(SystemModule& module, const std::string& data) {
  JsonLiteDB db;
  db.Load(data);
  bool done = false;
  // The flag is a local captured by reference and is tested right after Init returns, so the
  // module has to call back before that, even for a bad table.
  module.Init(db, [&] { done = true; });
  EXPECT_TRUE(done) << data;
}

// The rows are pasted in as raw JSON, so there may be none, one, or several with commas between
// them; an empty string gives an empty Values array.
std::string MiscConfig(const std::string& rows) {
  return R"({"MiscConfig": {"Columns": ["Key", "Value"], "Values": [)" + rows + "]}}";
}

TEST(SystemModule, TuningValuesParseOrKeepTheirDefaultWithAWarning) {
  // One set of rows, the value it must give and the exact number of warnings naming its key. Text
  // is taken whole or not at all: "15days" leaves ReviewDays at 15 and "0,75" leaves the rate at
  // 0.5. A number without quotes is refused too. Of two ReviewDays rows, 20 and 25, the later wins
  // but costs a warning, while RankModeCost takes the 7 of "7,9" without one.
  struct Case {
    const char* rows;
    const char* key;
    std::function<void(const SystemModule&)> check;
    size_t warnings;
  } cases[] = {
      {R"(["ModeEnterCost", "3,5,8"])", "ModeEnterCost",
       [](const SystemModule& m) { EXPECT_THAT(m.ModeEnterCost, ElementsAre(3, 5, 8)); }, 0},
      {R"(["ModeEnterCostMax", "20000, 100000, -1"])", "ModeEnterCostMax",
       [](const SystemModule& m) {
         EXPECT_THAT(m.ModeEnterCostMax, ElementsAre(20000, 100000, -1));
       },
       0},
      {R"(["RankModeCost", "7,9"])", "RankModeCost",
       [](const SystemModule& m) { EXPECT_EQ(m.RankModeCost, 7); }, 0},
      {R"(["OnlineGameOverScoreShowAd", "+4"])", "OnlineGameOverScoreShowAd",
       [](const SystemModule& m) { EXPECT_EQ(m.OnlineGameOverScoreShowAd, 4); }, 0},
      {R"(["VipSignExtraRate", "0.75"])", "VipSignExtraRate",
       [](const SystemModule& m) { EXPECT_FLOAT_EQ(m.VipSign, 0.75f); }, 0},
      {"", "ReviewDays", [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 15); }, 1},
      {R"(["ReviewDays", "abc"])", "ReviewDays",
       [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 15); }, 1},
      {R"(["ReviewDays", "15days"])", "ReviewDays",
       [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 15); }, 1},
      {R"(["ReviewDays", "99999999999"])", "ReviewDays",
       [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 15); }, 1},
      {R"(["ReviewDays", 20])", "ReviewDays",
       [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 15); }, 1},
      {R"(["ModeEnterCost", "1,x,3"])", "ModeEnterCost",
       [](const SystemModule& m) { EXPECT_THAT(m.ModeEnterCost, IsEmpty()); }, 1},
      {R"(["RankModeCost", ""])", "RankModeCost",
       [](const SystemModule& m) { EXPECT_EQ(m.RankModeCost, 0); }, 1},
      {R"(["VipSignExtraRate", "0,75"])", "VipSignExtraRate",
       [](const SystemModule& m) { EXPECT_FLOAT_EQ(m.VipSign, 0.5f); }, 1},
      {R"(["VipSignExtraRate", "nan"])", "VipSignExtraRate",
       [](const SystemModule& m) { EXPECT_FLOAT_EQ(m.VipSign, 0.5f); }, 1},
      {R"(["ReviewDays", "20"], ["ReviewDays", "25"])", "ReviewDays",
       [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 25); }, 1},
      {R"(["ReviewDayz", "20"])", "ReviewDayz",
       [](const SystemModule& m) { EXPECT_EQ(m.ReviewDays, 15); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // A new world for each case, so that warnings of the case before do not enter the count.
    rt::test::World w;
    SystemModule module;
    Start(module, MiscConfig(c.rows));
    c.check(module);
    // Each case leaves most keys out, and a missing key warns as well, as the case with no rows
    // shows for ReviewDays. Counting all warnings would therefore say nothing about this key.
    EXPECT_EQ(WarningsNaming(w, c.key), c.warnings);
  }
}

TEST(SystemModule, AMissingTableKeepsEveryDefault) {
  rt::test::World w;
  SystemModule module;
  // The text does hold a table, just not MiscConfig, so the missing table is tested and not an
  // empty database.
  Start(module, R"({"Other": {"Columns": ["Key"], "Values": []}})");
  EXPECT_EQ(module.ReviewDays, 15);
  EXPECT_FLOAT_EQ(module.VipSign, 0.5f);
  EXPECT_EQ(module.MaxTicket, 3);
  EXPECT_TRUE(w.HasLog("MiscConfig: the table is missing", rt::LogLevel::Warning));
}

TEST(SystemModule, LocalizationReadsTheCurrentLanguagesColumn) {
  rt::test::World w;
  SystemModule module;
  // The second row ends before its "en" column, so in English the lookup gives back the key, as it
  // does for an unknown one.
  Start(module, R"({"Localization": {"Columns": ["Key", "zh", "en"], "Values": [
      ["ITEM_COIN", "金币", "Coins"],
      ["ITEM_ZH_ONLY", "仅中文"],
      ["ITEM_COIN", "金币", "Gold coins"]]}})");
  // The language choice is stored, enciphered.
  CipherSettings::Install(
      CipherSettings{{"0123456789abcdef", "fedcba9876543210"}, {"12345678", "87654321"}});
  Localization::SetLanguage(LanguageEnum::en);
  EXPECT_EQ(module.GetLocalization("ITEM_COIN"), "Gold coins");  // the later row
  EXPECT_EQ(module.GetLocalization("ITEM_ZH_ONLY"), "ITEM_ZH_ONLY");
  EXPECT_EQ(module.GetLocalization("ITEM_NONE"), "ITEM_NONE");
  // The column is chosen at each lookup: after the switch the same module gives the zh text
  // without another Init.
  Localization::SetLanguage(LanguageEnum::zh);
  EXPECT_EQ(module.GetLocalization("ITEM_ZH_ONLY"), "仅中文");
  // The settings are installed statically, so they are taken out again for the tests that follow.
  CipherSettings::Install(std::nullopt);
}

// Broader than WarningsNaming: a line of any level with the name anywhere in it is a hit, so the
// packaged table must load without a word.
bool AnyMiscConfigLine(const rt::test::World& w) {
  for (const rt::LogLine& line : w.Logs()) {
    if (line.text.find("MiscConfig") != std::string::npos) return true;
  }
  return false;
}

TEST(PackagedData, HoldsEveryTuningValueOnce) {
  // The tool's output pins the number of rows, and the client start below then checks their keys
  // and types.
  const test::ToolResult listed =
      test::RunTool(test::ShellQuote(XQ_DATACHECK_TOOL) + " " + test::ShellQuote(XQ_PACKAGED_DATA));
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_THAT(listed.out, ::testing::HasSubstr("MiscConfig: 41 rows, 2 columns"));

  rt::test::World w({.assets = XQ_PACKAGED_ASSETS});
  Client::InstallModuleAssembly([](Client& client) { client.AddModule(client.System); });
  Client* client = Client::Create();
  client->Init(nullptr);
  // Init was given no callback, so this is what tells that start-up has finished. Some packaged
  // values equal the defaults (VipSign is 0.5 either way), so the values alone would not prove it.
  ASSERT_TRUE(Client::IsInited());
  const SystemModule& system = *client->System;
  EXPECT_FALSE(AnyMiscConfigLine(w));  // every key once, each of its type, none unknown
  EXPECT_THAT(system.ModeEnterCost, ElementsAre(100, 1000, 5000));
  EXPECT_EQ(system.RankModeCost, 200);
  EXPECT_FLOAT_EQ(system.VipSign, 0.5f);
  EXPECT_EQ(system.BuyDeskCoin.size(), 9u);
}

}  // namespace
}  // namespace xq
