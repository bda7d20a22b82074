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
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/button.h"
#include "runtime/ui/image.h"
#include "table/board/game_board.h"
#include "table/menu/menu_services.h"
#include "tests/table/table_screen_fixture.h"
#include "watch/endgame/end_game_chapter.h"
#include "watch/endgame/end_game_chapter_board.h"
#include "watch/endgame/end_game_level.h"
#include "watch/endgame/end_game_map_board.h"

namespace xq::testing {
namespace {

using engine::CChessUtil;

// Red to move mates in two along its line: 73-43, 42-32, 17-37.
constexpr const char* kMateInTwo = "9/9/4ka3/7R1/9/2B6/9/1R3A3/9/5K3 w";

class EndGamePlay : public ::testing::Test {
 protected:
  // The search bounds are static and some tests lower them, so each test puts the values back for
  // whichever test runs next.
  ~EndGamePlay() override {
    EndGameLevel::SolveMaxPlies = 120;
    EndGameLevel::SolveMaxMillis = 60000;
  }

  // Builds a level by hand, with no chapter behind it. Passing no line leaves the level to get one
  // from the engine, while a given line is taken as it stands.
  std::shared_ptr<EndGameLevel> Level(const std::string& fen,
                                      std::optional<std::vector<int>> line) {
    return std::make_shared<EndGameLevel>(nullptr, 1, std::nullopt, fen, std::move(line));
  }
  void Open(const std::shared_ptr<EndGameLevel>& level) {
    GameBoard::Show(GameInfo::LocalEndGame(level, false));
    t.world().Step();
  }
  void Play(int mv) { t.Play(CChessUtil::SRC(mv), CChessUtil::DST(mv)); }
  // The position's list holds one entry ahead of the first move, so it is skipped to compare the
  // rest with a level's line.
  std::vector<int> Made() {
    const std::vector<int>& list = t.chess().Pos.mvList;
    return {list.begin() + 1, list.end()};
  }
  // A legal move of the side to move other than `mv`.
  int OtherMove(int mv) {
    // This is the live table's position, not a copy. A candidate that makeMove accepts is
    // therefore taken back at once, and one it rejects needs no undo. The result is 0 when no
    // other legal move exists.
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

// The level's three moves are red, black, red. Red's first brings black's reply from the line; a
// different first move forces a search and leaves the level without a hint; undoing to the start
// makes the line count again.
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

  // Undoing to move 0 removes both red's move and the engine's reply, so the next try starts from
  // the level's own position.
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
  // Black's reply from the line was already made after line[0], so red's next move is line[2], and
  // it mates before black can answer.
  Play(line[2]);
  EXPECT_EQ(Made(), line);
  EXPECT_EQ(t.chess().Result, GameResult::Mate);
  EXPECT_EQ(t.chess().WinSide, 0);
}

// The first NextMove has the engine find the line and stores it in MoveList, from which the hint
// is taken.
TEST_F(EndGamePlay, ALevelWithoutALineGetsTheEnginesMateOnTheFirstAsk) {
  const std::shared_ptr<EndGameLevel> level = Level(kMateInTwo, std::nullopt);
  Open(level);
  const std::optional<int> first = level->NextMove();
  ASSERT_TRUE(level->MoveList);
  const std::vector<int> line = *level->MoveList;
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(first, line[0]);
  // The found line is replayed on a separate position, so the check does not depend on the table.
  // It must end with black to move and mated.
  engine::CChessPosition pos;
  pos.ParseFen(kMateInTwo);
  for (int mv : line) ASSERT_TRUE(pos.makeMove(mv));
  EXPECT_EQ(pos.sdPlayer, 1);
  EXPECT_TRUE(pos.isMate());
}

// Each case trips one bound and leaves the other at its usual value: 12 plies within 60 seconds,
// then 120 plies with no time at all. Both store the single move 0, which NextMove reports as no
// hint.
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

// The first digit of a square is its column, counted from 0 to 8, so 95 names a column the board
// lacks. The level still has a line, but it gives no hint, and black's reply has to come from a
// search.
TEST_F(EndGamePlay, ALineMoveOffTheBoardIsNoHintAndTheEngineSearches) {
  const std::optional<std::vector<int>> offBoard =
      EndGameLevel::DecodeMoveList(JToken::Parse(R"([{"v":"95-96"},{"v":"42-32"}])")->AsArray());
  const std::shared_ptr<EndGameLevel> level = Level(kMateInTwo, offBoard);
  Open(level);
  EXPECT_EQ(level->NextMove(), std::nullopt);
  // 0 stands for no move, so nothing is excluded and the first legal move is played.
  Play(OtherMove(0));
  EXPECT_EQ(Made().size(), 2u);
  EXPECT_EQ(t.chess().State, GameState::Playing);
}

template <class T>
std::vector<T*> Shown(TableFixture& t) {
  return t.world().Find("Canvas/GameArea/SafeArea/ModMenu")->GetComponentsInChildren<T>();
}

EndGameChapterItem* ChapterCell(TableFixture& t, int chapter) {
  // A cell may have no chapter bound to it, so info is tested before its index is read.
  for (EndGameChapterItem* item : Shown<EndGameChapterItem>(t))
    if (item->info && item->info->Index == chapter) return item;
  return nullptr;
}

EndGameMapPoint* LevelPoint(TableFixture& t, int level) {
  for (EndGameMapPoint* point : Shown<EndGameMapPoint>(t))
    if (point->level && point->level->Index() == level) return point;
  return nullptr;
}

// Follows the player's way through the screens: chapters, the level map, the table, the next
// level, and back to the chapters when no level is left.
TEST_F(EndGamePlay, FromTheMenuAChapterOpensItsLevelsAndTheTablePlaysThemInTurn) {
  MenuServices::Installed().showEndGame();
  t.world().Step();
  ASSERT_TRUE(EndGameChapterBoard::Group);
  EndGameChapterItem* first = ChapterCell(t, 1);
  EndGameChapterItem* second = ChapterCell(t, 2);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->goingObj->activeSelf());
  EXPECT_FALSE(first->lockObj->activeSelf());
  EXPECT_TRUE(second->lockObj->activeSelf());
  EXPECT_EQ(second->bg->sprite, second->info->Img);

  // A locked chapter asks for its price first.
  second->OnClick();
  t.world().Step();
  EXPECT_NE(t.world().Dump("Canvas/GameArea/SafeArea/ModMenu").find("花费4000金币解锁本章吗"),
            std::string::npos);
  // The price question is cancelled, so the second chapter stays locked and the dialog is gone
  // before the first chapter is opened.
  t.world().ClickRaw(t.world()
                         .Find("Canvas/GameArea/SafeArea/ModMenu")
                         ->transform()
                         .FindDeep("BtnCancel")
                         ->gameObject());
  t.world().Step();

  first->OnClick();
  t.world().Step();
  EndGameMapPoint* one = LevelPoint(t, 1);
  EndGameMapPoint* two = LevelPoint(t, 2);
  ASSERT_TRUE(one && two);
  // Only the first level can be entered at this point; the second shows neither an active button
  // nor a flag.
  EXPECT_TRUE(one->button->interactable());
  EXPECT_TRUE(one->flagSp->gameObject()->activeSelf());
  EXPECT_EQ(one->flagSp->sprite, one->flag1);
  EXPECT_FALSE(two->button->interactable());
  EXPECT_FALSE(two->flagSp->gameObject()->activeSelf());

  one->Click();
  t.world().Step();
  ASSERT_TRUE(GameBoard::Ins);
  const std::shared_ptr<EndGameLevel> level = one->level;
  EXPECT_EQ(CChess::GameInfo()->Mode, GameMode::LocalEndGame);
  EXPECT_EQ(CChess::GameInfo()->Record, level);
  // The first move of this level's line already mates, so one move finishes the game.
  Play((*level->MoveList)[0]);
  EXPECT_EQ(t.chess().Result, GameResult::Mate);

  GameBoard::Ins->OnNextLevelClick();
  // The change of level runs behind a fade, so time has to pass before the new record and the
  // empty move list can be checked.
  t.world().Advance(0.6);
  EXPECT_EQ(CChess::GameInfo()->Record, level->NextLevel());
  EXPECT_EQ(t.chess().TotalMoves(), 0);

  // After the chapter's last level the way leads back to the chapters.
  CChess::GameInfo()->Record = level->Chapter()->GetLevel(90);
  GameBoard::Ins->OnNextLevelClick();
  t.world().Advance(0.6);
  EXPECT_EQ(GameBoard::Ins, nullptr);
  EXPECT_TRUE(EndGameChapterBoard::Group);
  EXPECT_TRUE(Shown<EndGameMapPoint>(t).empty());
  EXPECT_NE(ChapterCell(t, 1), nullptr);
}

}  // namespace
}  // namespace xq::testing
