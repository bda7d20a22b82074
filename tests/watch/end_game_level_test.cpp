// The packaged endgame chapters and the move text, loaded in a headless world: the packaged
// assets for names and texts, a folder of the test's own for files that fail.
#include "watch/endgame/end_game_level.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/json/jarray.h"
#include "framework/localization/localization.h"
#include "runtime/testing/test_world.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"
#include "watch/endgame/end_game_chapter.h"

namespace xq {
namespace {

// AsArray hands over the list inside the token, so what is tested is the decoder for a parsed
// list, not the JSON reader.
std::optional<std::vector<int>> Decode(const std::string& json) {
  return EndGameLevel::DecodeMoveList(JToken::Parse(json)->AsArray());
}

// Gives the message of the exception the decoding throws, or an empty text when it throws none, so
// a non-empty result below stands for a failed decode.
std::string DecodeError(const std::string& json) {
  try {
    Decode(json);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(EndGameMoveText, DecodesFileTensAndRowUnits) {
  // A square is 0x33 + file + 16 * row, with the file in the tens and the row in the units; a move
  // is from + 256 * to. "40-41" gives 51 + 4 = 55 and 55 + 16 = 71, so 55 + 256 * 71 = 18231.
  // "09-08" gives 195 and 179, so 46019.
  EXPECT_EQ(Decode(R"([{"v":"40-41"},{"v":"09-08"}])"), (std::vector<int>{18231, 46019}));
  // Values are not range-checked: three digits simply give a square off the board.
  EXPECT_EQ(Decode(R"([{"v":"4-100"}])"), (std::vector<int>{0x33 + 16 * 4 + 256 * (0x33 + 10)}));
  EXPECT_EQ(Decode("[]"), std::vector<int>{});
  // A missing list is kept apart from an empty one: null gives nullopt, while [] gives a vector
  // without moves.
  EXPECT_EQ(EndGameLevel::DecodeMoveList(nullptr), std::nullopt);
  EXPECT_EQ(DecodeError(R"([{"v":"1-2-3"}])"), R"(Move list format error: "1-2-3")");
  EXPECT_EQ(DecodeError(R"([{"v":"12"}])"), R"(Move list format error: "12")");
  // A part that is no number, an empty part, a "v" that is no text and a missing "v" must each
  // throw; the wording of these messages is left open.
  for (const char* bad : {R"([{"v":"a-1"}])", R"([{"v":"1-"}])", R"([{"v":12}])", R"([{}])"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(DecodeError(bad), "");
  }
}

class PackagedChapters : public ::testing::Test {
 protected:
  void Use(LanguageEnum language) {
    Localization::SetLanguage(language);
    LString::Load_ClientScriptText();
  }
  ~PackagedChapters() override { Localization::SetLanguage(LanguageEnum::zh); }

  // The keys are declared first so that they are in place before the world starts and outlast it.
  test::InstalledTestKeys keys;
  rt::test::World world{{.assets = XQ_PACKAGED_ASSETS}};
};

TEST_F(PackagedChapters, ChapterNamesAreTheIndexsInChineseAndNumberedElsewhere) {
  Use(LanguageEnum::zh);
  const std::vector<EndGameChapterInfo> zh = EndGameChapterInfo::Load();
  ASSERT_EQ(zh.size(), 7u);
  EXPECT_EQ(zh[0].Name, "初出茅庐");
  EXPECT_EQ(zh[6].Index, 7);
  for (const EndGameChapterInfo& info : zh) EXPECT_TRUE(info.Img) << info.Index;
  Use(LanguageEnum::en);
  EXPECT_EQ(EndGameChapterInfo::Load()[2].Name, "Chapter 3");
  EXPECT_FALSE(EndGameChapterInfo(8, "").Img);
}

TEST_F(PackagedChapters, LevelsAreNumberedFromOneAndTheLastHasNoNext) {
  const auto chapter = EndGameChapter::Load(1);
  ASSERT_EQ(chapter->MaxIndex(), 90);
  const auto first = chapter->GetLevel(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->FEN, "5a3/3k5/9/9/9/9/PR7/5A3/9/4K4 w");
  // From file 1 to file 3 on row 6: the rook of "PR7" steps onto the file of the king in "3k5".
  EXPECT_EQ(first->MoveList, (std::vector<int>{0x33 + 1 + 16 * 6 + 256 * (0x33 + 3 + 16 * 6)}));
  EXPECT_EQ(first->Result, GameResult::Mate);
  EXPECT_EQ(first->Winner, 0);
  EXPECT_EQ(first->FullLevelNum(), 10001);
  // Pointers are compared, so the next level must be the very object the chapter hands out for
  // number 2, not an equal copy.
  EXPECT_EQ(first->NextLevel(), chapter->GetLevel(2));
  EXPECT_EQ(chapter->GetLevel(0), nullptr);
  EXPECT_EQ(chapter->GetLevel(91), nullptr);
  EXPECT_EQ(chapter->GetLevel(90)->NextLevel(), nullptr);
}

TEST_F(PackagedChapters, DisplayNamesShowTheTitleOnlyInChinese) {
  auto chapter = std::make_shared<EndGameChapter>(2);
  const EndGameLevel named(chapter, 12, "马后炮", "4k4/9/9/9/9/9/9/9/9/4K4 w", std::nullopt);
  const EndGameLevel plain(chapter, 3, std::nullopt, "4k4/9/9/9/9/9/9/9/9/4K4 w", std::nullopt);
  Use(LanguageEnum::zh);
  EXPECT_EQ(named.DisplayName(), "12 马后炮");
  // Without a title the number follows the word for a level instead of standing before a name.
  EXPECT_EQ(plain.DisplayName(), "关卡3");
  Use(LanguageEnum::en);
  EXPECT_EQ(named.DisplayName(), "Level 12");
}

TEST(EndGameChapterFiles, BadFilesFailTheLoadAndANonListHasNoLevels) {
  test::InstalledTestKeys keys;
  test::TempFolder assets("xq-endgame");
  assets.Write("Book/EndGame/index.json", R"({"name":"x"})");
  assets.Write("Book/EndGame/1.json", R"({"FEN":"4k4/9/9/9/9/9/9/9/9/4K4 w"})");
  assets.Write("Book/EndGame/2.json", "[{\"FEN\": 5}]");
  assets.Write("Book/EndGame/3.json", "[{\"FEN\": \"4k4/9/9/9/9/9/9/9/9/4K4 w\", ");
  assets.Write("Book/EndGame/4.json",
               R"([{"FEN":"4k4/9/9/9/9/9/9/9/9/4K4 w","moveList":[{"v":"40-41-"}]}])");
  assets.Write("Book/EndGame/5.json",
               R"([{"name":"甲","FEN":"4k4/9/9/9/9/9/9/9/9/4K4 w","moveList":{"v":"40-41"}}])");
  rt::test::World world{{.assets = assets.path().string()}};
  EXPECT_ANY_THROW(EndGameChapterInfo::Load());
  EXPECT_EQ(EndGameChapter::Load(1)->MaxIndex(), 0);
  // File 2 has a number as its FEN, file 3 breaks off in the middle of the list, file 4 has a move
  // with an empty third part, and file 6 does not exist.
  for (int bad : {2, 3, 4, 6}) {
    SCOPED_TRACE(bad);
    EXPECT_ANY_THROW(EndGameChapter::Load(bad));
  }
  // A line that is not a list is no line: the engine will find one.
  const auto five = EndGameChapter::Load(5);
  ASSERT_EQ(five->MaxIndex(), 1);
  EXPECT_EQ(five->GetLevel(1)->MoveList, std::nullopt);
  EXPECT_EQ(five->GetLevel(1)->Name(), "甲");
}

}  // namespace
}  // namespace xq
