/*
 * Checks that a score leads to the right rank or score title, and that the season title goes
 * through a lookup function installed from outside. The texts come from the shared LocalizedDict,
 * which LoadTitleTexts fills with one recognisable entry per title key. Both the dictionary and
 * the lookup outlast a test, so they are cleared at the end.
 */
#include "core/client/defines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/localization/localized_dict.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

// Every title key gets the text "title " + key, so a result shows which entry was picked.
void LoadTitleTexts() {
  std::string json = "{";
  const auto add = [&json](const auto& titles) {
    for (const Defines::Title& title : titles) {
      json.append("\"").append(title.key).append("\": \"title ").append(title.key).append("\",");
    }
  };
  add(Defines::RankName);
  add(Defines::ScoreName);
  // Each entry added above ends with a comma, so this one has to come last to close the object as
  // valid JSON.
  json += R"("SeasonRankName_3": "bronze"})";
  LocalizedDict::Ins().UnLoad();
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("ClientScriptText", json));
}

TEST(Defines, TitlesFollowTheirThresholds) {
  rt::test::World w;
  LoadTitleTexts();
  // The two tables treat their borders differently. A rank begins at its threshold, so 49 gives
  // rank 0 and 50 gives rank 1, while a score title begins one above it, so 1100 still gives score
  // 0 and 1101 gives score 1.
  struct Case {
    bool ranked;
    int score;
    const char* key;
  } cases[] = {
      {true, -51, "DEFINES_RANK_0"},     {true, 49, "DEFINES_RANK_0"},
      {true, 50, "DEFINES_RANK_1"},      {true, 2999, "DEFINES_RANK_13"},
      {true, 3000, "DEFINES_RANK_14"},   {true, 99999, "DEFINES_RANK_14"},
      {false, 0, "DEFINES_SCORE_0"},     {false, 1100, "DEFINES_SCORE_0"},
      {false, 1101, "DEFINES_SCORE_1"},  {false, 8000, "DEFINES_SCORE_16"},
      {false, 8001, "DEFINES_SCORE_17"},
  };
  for (const Case& c : cases) {
    const std::string title =
        c.ranked ? Defines::GetRankNameByScore(c.score) : Defines::GetScoreNameByScore(c.score);
    EXPECT_EQ(title, std::string("title ") + c.key) << (c.ranked ? "rank " : "score ") << c.score;
  }
  LocalizedDict::Ins().UnLoad();
}

TEST(Defines, SeasonTitleComesFromTheInstalledLookup) {
  rt::test::World w;
  LoadTitleTexts();
  // Without a lookup the title is empty and a warning is logged, but nothing fails.
  Defines::InstallSeasonRankLookup(nullptr);
  EXPECT_EQ(Defines::GetSeasonRankNameByScore(500), "");
  EXPECT_TRUE(w.HasLog("no season rank lookup", rt::LogLevel::Warning));

  Defines::InstallSeasonRankLookup(
      [](int score) { return score >= 100 ? std::optional<int>(3) : std::nullopt; });
  // The lookup returns 3 for 500, which selects the text under SeasonRankName_3.
  EXPECT_EQ(Defines::GetSeasonRankNameByScore(500), "bronze");
  EXPECT_EQ(Defines::GetSeasonRankNameByScore(10), "");  // below every row
  Defines::InstallSeasonRankLookup(nullptr);
  LocalizedDict::Ins().UnLoad();
}

}  // namespace
}  // namespace xq
