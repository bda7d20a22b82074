// The endgame puzzle maker: its move text, its mate proofs, and the committed puzzles being what
// it writes and passing its own check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/position.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"
#include "tools/endgame/mate_prover.h"
#include "tools/endgame/puzzle_files.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

const fs::path kPuzzles = fs::path(XQ_ASSETS_DIR) / "Book" / "EndGame";

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Maker(const std::string& args) {
  return test::ShellQuote(XQ_MAKE_ENDGAMES) + " " + args + " 2>&1";
}

TEST(EndgameMoveText, DecodesFileThenRankDigitsAndRefusesOtherShapes) {
  const struct {
    const char* text;
    int move;
  } cases[] = {{"40-41", 18231}, {"09-08", 46019}, {"1-2-3", 0}, {"12", 0}, {"4a-41", 0}};
  for (const auto& c : cases) EXPECT_EQ(endgame::ParseMoveText(c.text), c.move) << c.text;
  EXPECT_EQ(endgame::MoveText(18231), "40-41");
}

TEST(MateProver, GivesTheExactDistanceAndTheLongestDefence) {
  // A rook mate in one beside the facing file; then a position with no forced mate at all.
  engine::CChessPosition pos;
  pos.ParseFen("5a3/3k5/9/9/9/9/PR7/5A3/9/4K4 w");
  endgame::MateProver prover;
  EXPECT_EQ(prover.MateDistance(pos, 3), 1);
  const auto line = prover.Line(pos, 1);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(endgame::MoveText(line[0]), "16-36");
  EXPECT_EQ(pos.GenerateFen(), "5a3/3k5/9/9/9/9/PR7/5A3/9/4K4 w") << "the position is restored";

  engine::CChessPosition bare;
  bare.ParseFen("4k4/9/9/9/9/9/9/9/9/3KA4 w");
  endgame::MateProver other;
  EXPECT_EQ(other.MateDistance(bare, 2), 0);
}

TEST(EndgamePuzzles, TheCommittedFilesPassTheMakersCheck) {
  const auto result =
      test::RunTool(Maker("check --prove 5 " + test::ShellQuote(kPuzzles.string())));
  EXPECT_EQ(result.exitCode, 0) << result.out;
}

TEST(EndgamePuzzles, TheCommittedSeedWritesTheCommittedFiles) {
  // The first chapter is enough to show the stream repeats; the whole set takes minutes.
  test::TempFolder out;
  const auto result = test::RunTool(
      Maker("generate --chapters 1 --threads 2 " + test::ShellQuote(out.path().string())));
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(Bytes(out.path() / "index.json"), Bytes(kPuzzles / "index.json"));
  EXPECT_EQ(Bytes(out.path() / "1.json"), Bytes(kPuzzles / "1.json"));
}

TEST(EndgamePuzzles, TheCommittedChapterPicturesAreWhatTheArtGeneratorDraws) {
  test::TempFolder out;
  const std::string command = std::string("/usr/bin/python3 ") + XQ_ART_TOOLS +
                              "/make_endgame_art.py --out " + test::ShellQuote(out.path().string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"EndGame.png", "EndGame.atlas.json"}) {
    EXPECT_EQ(Bytes(out.path() / "Book" / "EndGame" / name), Bytes(kPuzzles / name))
        << name << " is stale";
  }
}

TEST(EndgamePuzzles, ACorruptedLineFailsNamingItsChapterAndLevel) {
  test::TempFolder copy;
  for (const auto& entry : fs::directory_iterator(kPuzzles)) {
    if (entry.path().extension() == ".json")
      fs::copy(entry.path(), copy.path() / entry.path().filename());
  }
  // Level 3 of chapter 2: its first move replaced by a king step that is no mate.
  const fs::path chapter = copy.path() / "2.json";
  std::stringstream lines(Bytes(chapter));
  std::string text, line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n == 3) {
      const auto at = line.find("{\"v\": \"") + 7;
      line.replace(at, 5, "00-01");
    }
    text += line + "\n";
  }
  std::ofstream(chapter, std::ios::binary) << text;
  const auto result = test::RunTool(Maker("check " + test::ShellQuote(copy.path().string())));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("chapter 2 level 3:"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace xq
