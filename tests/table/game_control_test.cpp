/*
 * Drives a chess table through a fixture by taps, direct calls and prepared move lists, then
 * checks the rule position and the scene against each other. Each test builds its own fixture,
 * starts a game from the opening or a FEN, acts, lets the animations run and then reads move
 * counts, result, state, trays and sprites. Settling matters because the table is busy while a
 * piece slides and turns down requests such as a second take-back. Most tests end by asking the
 * fixture whether the board still matches the position, so a move applied to just one of the two
 * shows up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/chess_util.h"
#include "engine/move_list.h"
#include "runtime/assets/sprite.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/image.h"
#include "table/game/chess_board.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

using engine::CChessUtil;

const std::string kStart(engine::CChessPosition::START_FEN);

// The listener holds a reference to counter, so counter must outlive the registration. Callers
// declare the counter before the handles vector, which is therefore destroyed first.
void Count(const ClientEvent& evt, std::vector<ListenerHandle>& handles, int& counter) {
  handles.push_back(evt.Register([&counter](const ClientEvent&, const EventArgs&) { ++counter; }));
}

// A null piece or a missing sprite gives an empty name, so a lookup that fails ends in a failed
// expectation instead of a crash.
std::string SpriteOf(CChessPiece* piece) {
  return piece && piece->Image->sprite ? piece->Image->sprite->name() : "";
}

// The length test must come first: the sizes are unsigned, so subtracting a longer tail would wrap
// to a huge offset and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Looks at direct children whose name starts with FxCheck; a match further inside the name, or
// deeper in the hierarchy, does not count.
int CheckEffects(CChess& chess) {
  int n = 0;
  for (int i = 0; i < chess.transform()->childCount(); ++i)
    n += chess.transform()->GetChild(i)->gameObject()->name().find("FxCheck") == 0;
  return n;
}

TEST(GameControl, TapsPlayALineWithCapturesAndTheTraysFollow) {
  TableFixture t;
  t.Start(TableFixture::Info(GameMode::LocalPvp));
  CChess& c = t.chess();
  // Both cannons take a knight, and each time a rook takes the cannon back.
  const std::pair<const char*, const char*> line[] = {
      {"h2", "h9"}, {"i9", "h9"}, {"b2", "b9"}, {"a9", "b9"}};
  // Checking after each ply makes a failure name the move that caused it. Red takes two knights
  // and black two cannons, so the trays end as n2 and c2 with two steps for each side.
  for (auto [from, to] : line) {
    t.Play(Sq(from), Sq(to));
    EXPECT_TRUE(t.BoardMatchesPosition()) << from << to;
    EXPECT_FALSE(c.Busy);
  }
  EXPECT_EQ(c.TotalMoves(), 4);
  EXPECT_EQ(t.Tray(0), "n2");
  EXPECT_EQ(t.Tray(1), "c2");
  EXPECT_EQ(c.PlayerOf(0)->Step(), 2);
  EXPECT_EQ(c.PlayerOf(1)->Step(), 2);
}

TEST(GameControl, TapsThatAreNoMoveChangeNothing) {
  TableFixture t;
  t.Start(TableFixture::Info(GameMode::LocalPvp));
  CChess& c = t.chess();
  t.TapPiece(Sq("b2"));
  // Stops here if nothing was selected, because the board tap below would then change nothing for
  // the wrong reason.
  ASSERT_EQ(c.NowPlayer()->CurSelected.get(), c.PieceMap[Sq("b2")].get());
  t.TapBoard(Sq("c4"));  // a cannon cannot go there
  t.Settle();
  EXPECT_EQ(c.TotalMoves(), 0);
  // Beside the board and a move with a square outside the table.
  t.world().ClickAt({5, 5});
  t.Settle();
  // These calls skip the tap handling and hand the squares straight to the game: a target too
  // large, a negative source and a zero target. Each has to be turned down before a move is
  // recorded.
  c.AddMove(Sq("b2"), 300, false);
  c.AddMove(-20, Sq("b3"), false);
  c.AddMove(Sq("b2"), 0, false);
  EXPECT_EQ(c.TotalMoves(), 0);
  // Black's piece out of turn: the tap reaches the board and makes no move.
  c.OnPieceClick(c.PieceMap[Sq("b7")].get());
  EXPECT_EQ(c.PlayerOf(1)->CurSelected.get(), nullptr);
  EXPECT_TRUE(t.BoardMatchesPosition());
}

TEST(GameControl, AMoveIntoCheckIsRefusedWithTheCheckEffect) {
  TableFixture t;
  // Red's rook on e1 stands between its king on e0 and black's rook on e2. Stepping aside to d1
  // opens the file and exposes the king, so the move is refused although a rook can normally go
  // there.
  t.StartFen(GameMode::LocalPvp, "5k3/9/9/9/9/9/9/4r4/4R4/4K4 w");
  CChess& c = t.chess();
  // Counted beforehand so that the test needs an increase, not a fixed number of effects under the
  // table.
  const int before = CheckEffects(c);
  t.TapPiece(Sq("e1"));
  c.AddMove(Sq("e1"), Sq("d1"), false);
  t.Settle();
  EXPECT_TRUE(t.world().HasLog("无法走棋"));
  EXPECT_EQ(c.TotalMoves(), 0);
  EXPECT_GT(CheckEffects(c), before);
  EXPECT_TRUE(t.BoardMatchesPosition());
}

// Quiet moves from the start that give no check and reach no position twice.
std::vector<int> QuietMoves(int count) {
  engine::CChessPosition pos;
  pos.ParseFen(engine::CChessPosition::START_FEN);
  // The starting key is seeded too, otherwise the line could return to the opening position and
  // count as a repetition.
  std::set<int> seen{pos.zobristKey};
  std::vector<int> out;
  while (static_cast<int>(out.size()) < count) {
    engine::MoveList moves;
    pos.GenerateMoves(moves);
    bool made = false;
    for (int mv : moves) {
      // An occupied target means a capture, which would make the ply no longer quiet. A move that
      // makeMove turns down is skipped without an undo.
      if (pos.squares[CChessUtil::DST(mv)] != 0 || !pos.makeMove(mv)) continue;
      // After makeMove the other side is to move, so inCheck tells whether this move gave check.
      // Such a move, or one reaching a known position, must be undone before the next candidate is
      // tried on the same board.
      if (pos.inCheck() || seen.count(pos.zobristKey)) {
        pos.UndoMakeMove();
        continue;
      }
      seen.insert(pos.zobristKey);
      out.push_back(mv);
      made = true;
      break;
    }
    // Without this the loop would never end, since the unchanged position would offer the same
    // unsuitable moves again.
    if (!made) throw std::runtime_error("no quiet move left");
  }
  return out;
}

// Two rounds of a four-ply cycle give 8 plies, and the starting position then stands after plies
// 0, 4 and 8, its third occurrence. One round reaches just the second.
std::vector<int> Repeat(std::vector<int> cycle, int times) {
  std::vector<int> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), cycle.begin(), cycle.end());
  return out;
}

TEST(GameControl, ResultsOfSetUpPositions) {
  const std::vector<int> knightsOutAndBack = {Mv("b0", "c2"), Mv("b9", "c7"), Mv("c2", "b0"),
                                              Mv("c7", "b9")};
  // The rook checks on rank 9 and 8 while the king steps between them.
  const std::vector<int> rookChecks = {Mv("a8", "a9"), Mv("d9", "d8"), Mv("a9", "a8"),
                                       Mv("d8", "d9")};
  const std::vector<int> kingSteps = {Mv("d9", "d8"), Mv("a9", "a8"), Mv("d8", "d9"),
                                      Mv("a8", "a9")};
  // A winSide of -1 means no winner, and a null log means the log is not looked at for that case.
  struct Case {
    const char* name;
    GameMode mode;
    std::string fen;
    std::vector<int> moves;
    GameResult result;
    GameState state;
    int winSide;
    const char* log;
  };
  // In the first position the rook on d9 checks the king on d0 down the open file, which also
  // covers d1, while the rook on e5 covers e0. The 99 and 100 ply cases sit on either side of the
  // quiet-move limit.
  const Case cases[] = {
      {"side to move mated",
       GameMode::LocalPvp,
       "3r1k3/9/9/9/4r4/9/9/9/9/3K5 w",
       {},
       GameResult::Mate,
       GameState::End,
       1,
       "game end: Mate, winner 1"},
      {"no attacking pieces",
       GameMode::LocalAi,
       "3ak4/4a4/4b4/9/9/9/9/4B4/4A4/3AK4 w",
       {},
       GameResult::Draw,
       GameState::End,
       -1,
       "无进攻棋子"},
      {"99 quiet moves", GameMode::LocalPvp, kStart, QuietMoves(99), GameResult::None,
       GameState::Playing, -1, nullptr},
      {"100 quiet moves", GameMode::LocalPvp, kStart, QuietMoves(100), GameResult::Draw,
       GameState::End, -1, "超过自然限着"},
      {"100 quiet moves in the daily endgame", GameMode::DailyEndGame, kStart, QuietMoves(100),
       GameResult::None, GameState::Playing, -1, nullptr},
      {"third occurrence, local engine game", GameMode::LocalAi, kStart,
       Repeat(knightsOutAndBack, 2), GameResult::Draw, GameState::End, -1, "双方长打"},
      {"third occurrence, two players", GameMode::LocalPvp, kStart, Repeat(knightsOutAndBack, 2),
       GameResult::Draw, GameState::End, -1, "game end: Draw"},
      {"third occurrence, endgame", GameMode::LocalEndGame, kStart, Repeat(knightsOutAndBack, 2),
       GameResult::Draw, GameState::End, -1, nullptr},
      {"third occurrence, replay", GameMode::ViewRecord, kStart, Repeat(knightsOutAndBack, 2),
       GameResult::Draw, GameState::End, -1, nullptr},
      {"third occurrence, stall: the server ends it", GameMode::StallGame, kStart,
       Repeat(knightsOutAndBack, 2), GameResult::Draw, GameState::Playing, -1, nullptr},
      {"third occurrence, online: no ruling", GameMode::OnlinePvp, kStart,
       Repeat(knightsOutAndBack, 2), GameResult::None, GameState::Playing, -1, nullptr},
      {"two-sided repetition is no one-sided check", GameMode::LocalPvp, kStart,
       Repeat(knightsOutAndBack, 1), GameResult::None, GameState::Playing, -1, nullptr},
      // Status 3: the side to move (red) gave the checks and loses.
      {"perpetual check by the side to move", GameMode::LocalAi, "3k5/R8/9/9/9/9/9/9/9/5K3 w",
       Repeat(rookChecks, 2), GameResult::GiveUp, GameState::End, 1, "单方长打"},
      // Status 5: the side that just moved (red) gave the checks and loses.
      {"perpetual check by the mover", GameMode::LocalAi, "R2k5/9/9/9/9/9/9/9/9/5K3 b",
       Repeat(kingSteps, 2), GameResult::GiveUp, GameState::End, 1, "单方长打"},
      {"perpetual check outside the engine game", GameMode::LocalPvp, "3k5/R8/9/9/9/9/9/9/9/5K3 w",
       Repeat(rookChecks, 2), GameResult::None, GameState::Playing, -1, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TableFixture t;
    int ends = 0;
    std::vector<ListenerHandle> handles;
    // Registered before the start because the moves are part of the set-up, so a game may already
    // be over when StartFen returns.
    Count(CChess::EvtGameEnd, handles, ends);
    t.StartFen(k.mode, k.fen, k.moves);
    CChess& c = t.chess();
    EXPECT_EQ(c.TotalMoves(), static_cast<int>(k.moves.size()));
    EXPECT_EQ(c.Result, k.result);
    EXPECT_EQ(c.State, k.state);
    EXPECT_EQ(c.WinSide, k.winSide);
    // Tied to the state and not to the result: the stall case has a Draw result but keeps playing,
    // so it must raise no end event.
    EXPECT_EQ(ends, k.state == GameState::End ? 1 : 0);
    if (k.log) {
      EXPECT_TRUE(t.world().HasLog(k.log));
    }
  }
}

TEST(GameControl, TheMatedKingShowsItAndTakingTheMateBackRestoresIt) {
  TableFixture t;
  // Red's rook mates on the ninth rank.
  t.StartFen(GameMode::LocalPvp, "4k4/9/4P4/9/9/9/9/9/9/R3K4 w");
  CChess& c = t.chess();
  ASSERT_EQ(c.State, GameState::Playing);
  // Nothing to take back yet.
  c.UndoLastMove();
  EXPECT_FALSE(c.Busy);
  t.Play(Sq("a0"), Sq("a9"));
  ASSERT_EQ(c.Result, GameResult::Mate);
  EXPECT_EQ(c.WinSide, 0);
  EXPECT_TRUE(EndsWith(SpriteOf(c.PlayerOf(1)->King.get()), "bkm"));
  EXPECT_TRUE(t.world().HasLog("game end: Mate, winner 0"));
  c.UndoLastMove();
  t.Settle();
  EXPECT_EQ(c.State, GameState::Playing);
  EXPECT_FALSE(c.PlayerOf(1)->IsOver);
  // A name ending in bkm does not end in bk, so this fails if the mated picture is still shown.
  EXPECT_TRUE(EndsWith(SpriteOf(c.PlayerOf(1)->King.get()), "bk"));
  EXPECT_EQ(c.TotalMoves(), 0);
  EXPECT_TRUE(t.BoardMatchesPosition());
}

// After four plies red is to move. Red gets its own turn back by undoing two plies, i9-i8 and
// b2xb9, which returns one knight and leaves n1. Black needs one ply undone, so three moves and
// both captured knights remain.
TEST(GameControl, TakeBacksOfOneAndTwoPliesReturnCapturedPieces) {
  struct Case {
    int side;  // asking, after red's two captures and black's replies
    int movesLeft;
    const char* redTray;
  };
  const Case cases[] = {{0, 2, "n1"}, {1, 3, "n2"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.side);
    TableFixture t;
    t.Start(TableFixture::Info(GameMode::LocalPvp));
    CChess& c = t.chess();
    int undos = 0;
    std::vector<ListenerHandle> handles;
    Count(CChess::EvtUndo, handles, undos);
    t.Play(Sq("h2"), Sq("h9"));
    t.Play(Sq("a6"), Sq("a5"));
    t.Play(Sq("b2"), Sq("b9"));
    t.Play(Sq("i9"), Sq("i8"));
    ASSERT_EQ(t.Tray(0), "n2");
    c.UndoMove(k.side);
    c.UndoMove(k.side);  // refused while the first runs
    t.Settle();
    // One event is expected per granted request, even when it takes back two plies.
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(c.TotalMoves(), k.movesLeft);
    EXPECT_EQ(t.Tray(0), k.redTray);
    EXPECT_EQ(c.NowSide(), k.side);
    EXPECT_EQ(c.State, GameState::Playing);
    EXPECT_TRUE(t.BoardMatchesPosition());
  }
}

TEST(GameControl, AMoveListFillsTheTraysAndStopsAtABadMove) {
  const std::vector<int> captures = {Mv("h2", "h9"), Mv("i9", "h9"), Mv("b2", "b9"),
                                     Mv("a9", "b9")};
  struct Case {
    const char* name;
    int bad;  // appended after the captures; 0 for none
  };
  // The bad moves follow four good ones, which must stay played: the count is 4 with a bad move
  // and 5 without. In the illegal case b9 holds black's rook while red is to move, and a rook
  // cannot go diagonally.
  const Case cases[] = {{"all good", 0},
                        {"illegal", Mv("b9", "c8")},
                        {"from an empty square", Mv("e5", "e4")},
                        {"out of range", 70000}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TableFixture t;
    std::vector<int> moves = captures;
    if (k.bad) moves.push_back(k.bad);
    moves.push_back(Mv("e3", "e4"));  // never reached after a bad move
    t.Start(TableFixture::Info(GameMode::LocalPvp), moves);
    CChess& c = t.chess();
    EXPECT_EQ(c.TotalMoves(), k.bad ? 4 : 5);
    EXPECT_EQ(t.world().HasLog("cannot be played"), k.bad != 0);
    EXPECT_EQ(t.Tray(0), "n2");
    EXPECT_EQ(t.Tray(1), "c2");
    EXPECT_TRUE(t.BoardMatchesPosition());
    const int last = c.Pos.mvList.back();
    // The turn has already passed on, so the side that made the last move is the opposite of
    // NowSide. Its mark has to hang on the piece now standing on the target square.
    CChessPlayer* mover = c.PlayerOf(1 - c.NowSide());
    ASSERT_TRUE(mover->SelectMark1->activeSelf());
    EXPECT_EQ(mover->SelectMark1->transform().parent(),
              c.PieceMap[CChessUtil::DST(last)]->transform());
  }
}

TEST(GameControl, TheEngineAnswersWithoutInput) {
  TableFixture t;
  int starts = 0, moves = 0;
  std::vector<ListenerHandle> handles;
  // Both listeners must be in place before Start, since the events raised by the set-up are part
  // of the expected totals.
  Count(CChess::EvtStart, handles, starts);
  Count(CChess::EvtMove, handles, moves);
  t.Start(TableFixture::Info(GameMode::LocalAi, 0, 1));
  CChess& c = t.chess();
  t.TapPiece(Sq("h2"));
  t.TapBoard(Sq("e2"));
  // Time is advanced in small steps instead of settling, which would run past the moments to be
  // checked: one move at 0.3 seconds, and two at 0.5 with the reply still sliding.
  t.world().Advance(0.3);
  EXPECT_EQ(c.TotalMoves(), 1);  // red's move is still sliding
  t.world().Advance(0.2);
  EXPECT_EQ(c.TotalMoves(), 2);  // the reply is made as red's animation ends
  EXPECT_TRUE(c.Busy);
  t.world().Advance(0.5);
  EXPECT_FALSE(c.Busy);
  EXPECT_EQ(c.NowSide(), 0);
  // Black's pieces are the engine's: a tap selects nothing.
  c.OnPieceClick(c.PieceMap[Sq("a6")].get());
  EXPECT_EQ(c.PlayerOf(1)->CurSelected.get(), nullptr);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(moves, 3);  // the set-up and two moves
  EXPECT_TRUE(t.BoardMatchesPosition());
}

TEST(GameControl, TheEngineOpensWhenItPlaysRed) {
  TableFixture t;
  GameInfo info = TableFixture::Info(GameMode::LocalAi, 1, 0);
  // The player sits on black's side, so the board is expected flipped and the engine, as red, must
  // open without a tap.
  info.MySide = 1;
  t.Start(info);
  t.world().Advance(1);
  EXPECT_EQ(t.chess().TotalMoves(), 1);
  EXPECT_EQ(t.chess().NowSide(), 1);
  EXPECT_TRUE(t.chess().Board->Flip);
  EXPECT_TRUE(t.BoardMatchesPosition());
}

TEST(GameControl, ARecordIsReplayedWhileTheGameFollowsIt) {
  TableFixture t;
  GameInfo info = TableFixture::Info(GameMode::ViewRecord, -1, -1);
  // The test keeps this pointer and later reads the record's state through it, so the game has to
  // work on the same object for those checks to hold.
  info.Record = std::make_shared<CChessRecord>("", std::vector<int>{Mv("h2", "e2"), Mv("h9", "g7")},
                                               GameResult::None, -1);
  t.Start(info);
  CChess& c = t.chess();
  c.NextMove();
  c.NextMove();  // refused while the first is animated
  t.Settle();
  EXPECT_EQ(c.TotalMoves(), 1);
  c.NextMove();
  t.Settle();
  c.NextMove();  // the record has no more
  t.Settle();
  EXPECT_EQ(c.TotalMoves(), 2);
  EXPECT_TRUE(info.Record->CheckInMove());
  // Leaves one move played with black to answer. The knight move b9-c7 is legal but differs from
  // the recorded h9-g7, so the record stops following and offers no next move.
  c.UndoLastMove();
  t.Settle();
  c.AddMove(Sq("b9"), Sq("c7"), false);  // off the record
  t.Settle();
  EXPECT_FALSE(info.Record->CheckInMove());
  EXPECT_EQ(info.Record->NextMove(), std::nullopt);
}

}  // namespace
}  // namespace xq::testing
