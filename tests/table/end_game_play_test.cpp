// Endgame levels played on the real table: the engine answers with the level's line while the
// player keeps to it and searches once the player leaves it; lines the engine has to find.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/chess_util.h"
#include "engine/move_list.h"
#include "engine/position.h"
#include "framework/json/jarray.h"
#include "table/board/game_board.h"
#include "tests/table/table_screen_fixture.h"
#include "watch/endgame/end_game_chapter.h"
#include "watch/endgame/end_game_level.h"

namespace xq::testing {
namespace {

using engine::CChessUtil;

// Red to move mates in two along its line: 73-43, 42-32, 17-37.
constexpr const char* kMateInTwo = "9/9/4ka3/7R1/9/2B6/9/1R3A3/9/5K3 w";

class EndGamePlay : public ::testing::Test {
 protected:
  ~EndGamePlay() override {
    EndGameLevel::SolveMaxPlies = 120;
    EndGameLevel::SolveMaxMillis = 60000;
  }

  std::shared_ptr<EndGameLevel> Level(const std::string& fen,
                                      std::optional<std::vector<int>> line) {
    return std::make_shared<EndGameLevel>(nullptr, 1, std::nullopt, fen, std::move(line));
  }
  void Open(const std::shared_ptr<EndGameLevel>& level) {
    GameBoard::Show(GameInfo::LocalEndGame(level, false));
    t.world().Step();
  }
  void Play(int mv) { t.Play(CChessUtil::SRC(mv), CChessUtil::DST(mv)); }
  std::vector<int> Made() {
    const std::vector<int>& list = t.chess().Pos.mvList;
    return {list.begin() + 1, list.end()};
  }
  // A legal move of the side to move other than `mv`.
  int OtherMove(int mv) {
    engine::CChessPosition& pos = t.chess().Pos;
    engine::MoveList moves;
    pos.GenerateMoves(moves);
    for (const int candidate : moves) {
      if (candidate == mv || !pos.makeMove(candidate)) continue;
      pos.UndoMakeMove();
      return candidate;
    }
    return 0;
  }

  TableFixture t{{}, TableFixture::Where::MenuScene};
};

TEST_F(EndGamePlay, TheEngineFollowsTheLineAndSearchesOnceThePlayerLeavesIt) {
  const std::shared_ptr<EndGameLevel> level = EndGameChapter::Load(2)->GetLevel(1);
  ASSERT_TRUE(level);
  ASSERT_EQ(level->FEN, kMateInTwo);
  const std::vector<int> line = *level->MoveList;
  Open(level);
  EXPECT_EQ(level->NextMove(), line[0]);

  Play(line[0]);
  EXPECT_EQ(Made(), (std::vector<int>{line[0], line[1]}));
  EXPECT_EQ(level->NextMove(), line[2]);

  t.chess().UndoMove(0);
  t.Settle();
  const int away = OtherMove(line[0]);
  ASSERT_NE(away, 0);
  Play(away);
  ASSERT_EQ(Made().size(), 2u);  // the engine found a reply of its own
  EXPECT_FALSE(level->CheckInMove());
  EXPECT_EQ(level->NextMove(), std::nullopt);

  // Back on the line the engine follows it again, to the mate.
  t.chess().UndoMove(0);
  t.Settle();
  EXPECT_EQ(level->NextMove(), line[0]);
  Play(line[0]);
  Play(line[2]);
  EXPECT_EQ(Made(), line);
  EXPECT_EQ(t.chess().Result, GameResult::Mate);
  EXPECT_EQ(t.chess().WinSide, 0);
}

TEST_F(EndGamePlay, ALevelWithoutALineGetsTheEnginesMateOnTheFirstAsk) {
  const std::shared_ptr<EndGameLevel> level = Level(kMateInTwo, std::nullopt);
  Open(level);
  const std::optional<int> first = level->NextMove();
  ASSERT_TRUE(level->MoveList);
  const std::vector<int> line = *level->MoveList;
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(first, line[0]);
  engine::CChessPosition pos;
  pos.ParseFen(kMateInTwo);
  for (int mv : line) ASSERT_TRUE(pos.makeMove(mv));
  EXPECT_EQ(pos.sdPlayer, 1);
  EXPECT_TRUE(pos.isMate());
}

TEST_F(EndGamePlay, ALineTheEngineCannotFinishIsTheNoneMove) {
  struct Case {
    const char* why;
    int plies;
    int64_t millis;
  };
  const Case cases[] = {{"ply bound", 12, 60000}, {"time bound", 120, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EndGameLevel::SolveMaxPlies = c.plies;
    EndGameLevel::SolveMaxMillis = c.millis;
    // Red has nothing that attacks: no mate, ever.
    const std::shared_ptr<EndGameLevel> level = Level("3k5/9/9/9/9/9/9/9/4A4/4K4 w", std::nullopt);
    Open(level);
    EXPECT_EQ(level->NextMove(), std::nullopt);
    EXPECT_EQ(level->MoveList, std::vector<int>{0});
  }
}

TEST_F(EndGamePlay, ALineMoveOffTheBoardIsNoHintAndTheEngineSearches) {
  const std::optional<std::vector<int>> offBoard =
      EndGameLevel::DecodeMoveList(JToken::Parse(R"([{"v":"95-96"},{"v":"42-32"}])")->AsArray());
  const std::shared_ptr<EndGameLevel> level = Level(kMateInTwo, offBoard);
  Open(level);
  EXPECT_EQ(level->NextMove(), std::nullopt);
  Play(OtherMove(0));
  EXPECT_EQ(Made().size(), 2u);
  EXPECT_EQ(t.chess().State, GameState::Playing);
}

}  // namespace
}  // namespace xq::testing
