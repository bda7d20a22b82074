/*
 * Tests move generation, the rules for each piece, check detection, and making and taking back
 * moves. Perft totals cover the generator and makeMove together, while the small set-ups isolate
 * one rule each. The tests rely on a division of work: generation and legalMove look only at how
 * pieces move, and makeMove refuses a move that leaves the mover's king attacked. Snapshots taken
 * before and after show that a refused or undone move leaves no trace in the position or its
 * history lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "bench/perft.h"
#include "engine/chess_util.h"
#include "engine/iccs.h"
#include "engine/position.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::FromFen;
using test::kStart;

std::set<std::string> PieceMoves(const CChessPosition& pos, const char* square) {
  // Writing the square twice, as in "d0d0", makes a move text whose source is that square. Below,
  // substr(2) cuts "d0e0" down to its destination "e0".
  const int sq = CChessUtil::SRC(IccsToMove(std::string(square) + square));
  MoveList moves;
  pos.GeneratePieceMove(sq, moves);
  std::set<std::string> out;
  for (int mv : moves) out.insert(MoveToIccs(mv).substr(2));
  return out;
}

TEST(Perft, StartPositionShallowDepths) {
  const std::uint64_t expected[] = {44, 1920, 79666, 3290240};
  CChessPosition pos = FromFen(kStart);
  for (int depth = 1; depth <= 4; ++depth)
    EXPECT_EQ(Perft(pos, depth), expected[depth - 1]) << depth;
  std::string black(kStart);
  // Relies on the side to move being the last character of the start text. The set-up is
  // symmetric, so black must reach the same totals as red.
  black.back() = 'b';
  CChessPosition bpos = FromFen(black);
  for (int depth = 1; depth <= 3; ++depth)
    EXPECT_EQ(Perft(bpos, depth), expected[depth - 1]) << depth;
}

TEST(Perft, StartMovesAreAllAcceptedAndNotMate) {
  CChessPosition pos = FromFen(kStart);
  MoveList moves;
  pos.GenerateMoves(moves);
  EXPECT_EQ(moves.size, 44);
  for (int mv : moves) {
    EXPECT_TRUE(pos.legalMove(mv)) << MoveToIccs(mv);
    // An ASSERT, because undoing a move that was never made would disturb the moves after it.
    ASSERT_TRUE(pos.makeMove(mv));
    pos.UndoMakeMove();
  }
  EXPECT_FALSE(pos.isMate());
}

struct PieceCase {
  const char* name;
  const char* fen;
  const char* square;
  std::set<std::string> destinations;
};

TEST(MoveRules, EachPieceMovesByItsRules) {
  // Some destinations are missing because of the red king on d0: the advisor on e1 cannot go
  // there, and the rook and cannon on a0 stop at c0. For the bishop on c4, the pawn on d3 fills
  // the eye towards e2, and a6 and e6 lie across the river. The cannon uses the pawn on a5 as its
  // screen, so it takes on a6 but cannot stop on a5.
  const PieceCase cases[] = {
      {"king stays in the palace", "9/9/9/9/9/9/9/9/9/3K5 w", "d0", {"d1", "e0"}},
      {"advisor only diagonally in the palace",
       "4k4/9/9/9/9/9/9/9/4A4/3K5 w",
       "e1",
       {"d2", "f2", "f0"}},
      {"bishop blocked by its eye, never across the river",
       "4k4/9/9/9/9/2B6/3P5/9/9/3K5 w",
       "c4",
       {"a2"}},
      {"knight blocked by its leg",
       "4k4/9/9/9/9/9/9/4P4/4N4/3K5 w",
       "e1",
       {"c2", "g2", "c0", "g0"}},
      {"pawn before the river only forward", "4k4/9/9/9/9/9/4P4/9/9/3K5 w", "e3", {"e4"}},
      {"pawn across the river also sideways, never back",
       "4k4/9/9/9/4P4/9/9/9/9/3K5 w",
       "e5",
       {"e6", "d5", "f5"}},
      {"rook takes the first piece in its line",
       "4k4/9/9/9/p8/9/9/9/9/R2K5 w",
       "a0",
       {"a1", "a2", "a3", "a4", "a5", "b0", "c0"}},
      {"cannon takes only over exactly one screen",
       "4k4/9/9/p8/p8/9/9/9/9/C2K5 w",
       "a0",
       {"a1", "a2", "a3", "a4", "a6", "b0", "c0"}},
      {"cannon cannot take an adjacent piece", "4k4/9/9/9/9/9/9/9/p8/C2K5 w", "a0", {"b0", "c0"}},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CChessPosition pos = FromFen(c.fen);
    const auto got = PieceMoves(pos, c.square);
    EXPECT_EQ(got, c.destinations);
    // legalMove agrees with generation on every destination of the board.
    const int src = CChessUtil::SRC(IccsToMove(std::string(c.square) + c.square));
    // Squares are numbered on a 256-cell grid that has a border around the board, so cells outside
    // the board are skipped.
    for (int dst = 0; dst < 256; ++dst) {
      if (!CChessUtil::IN_BOARD(dst)) continue;
      const int mv = CChessUtil::MOVE(src, dst);
      EXPECT_EQ(pos.legalMove(mv), got.count(MoveToIccs(mv).substr(2)) == 1) << MoveToIccs(mv);
    }
  }
}

TEST(MoveRules, CaptureModeGivesOnlyCapturesWithTheirValues) {
  // Red rook on a0 can take the pawn on a5; red pawn on e5 can take the rook on e6.
  const CChessPosition pos = FromFen("4k4/9/9/4r4/p3P4/9/9/9/9/R2K5 w");
  MoveList captures;
  pos.GenerateMoves(captures, true);
  ASSERT_EQ(captures.size, 2);
  std::map<std::string, int> values;
  for (int i = 0; i < captures.size; ++i) values[MoveToIccs(captures.mvs[i])] = captures.vls[i];
  // The value rises with the piece taken and falls with the piece taking: rook takes pawn gives
  // 16, pawn takes rook gives 38, so the cheaper attacker on the dearer target ranks higher.
  EXPECT_EQ(values["a0a5"], 20 - 4);
  EXPECT_EQ(values["e5e6"], 40 - 2);
}

TEST(MoveRules, BishopOffItsPointsNeverLeavesTheBoard) {
  // A set-up may put a bishop where no game puts one; its eye may be on the board at the edge.
  const CChessPosition pos = FromFen("4k4/9/9/9/9/9/9/9/1B7/3K5 w");
  MoveList moves;
  // From b1 the eye a2 is on the board, but the square beyond it is one file off the left edge.
  pos.GeneratePieceMove(CChessUtil::SRC(IccsToMove("b1b1")), moves);
  for (int mv : moves) EXPECT_TRUE(CChessUtil::IN_BOARD(CChessUtil::DST(mv))) << mv;
}

TEST(Check, DetectsEveryAttackerAndFacingKings) {
  struct Case {
    const char* name;
    const char* fen;
    bool checked;
  };
  // Facing kings count as check for whichever side is to move. The knight on f2 reaches e0 by way
  // of f1, so its leg is the square next to the knight, where the advisor stands in the blocked
  // case. A side without a king is never in check.
  const Case cases[] = {
      {"facing kings", "4k4/9/9/9/9/9/9/9/9/4K4 w", true},
      {"facing kings, black to move", "4k4/9/9/9/9/9/9/9/9/4K4 b", true},
      {"piece between kings", "4k4/9/9/9/4P4/9/9/9/9/4K4 w", false},
      {"rook", "3k5/9/9/9/9/9/9/9/9/3rK4 w", true},
      {"cannon over a screen", "3k5/9/9/9/4c4/9/9/9/4P4/4K4 w", true},
      {"cannon without a screen", "3k5/9/9/9/4c4/9/9/9/9/4K4 w", false},
      {"knight", "3k5/9/9/9/9/9/9/5n3/9/4K4 w", true},
      {"knight with its leg blocked", "3k5/9/9/9/9/9/9/5n3/5A3/4K4 w", false},
      {"pawn in front", "3k5/9/9/9/9/9/9/9/4p4/4K4 w", true},
      {"pawn beside", "3k5/9/9/9/9/9/9/9/9/3pK4 w", true},
      {"no king", "3k5/9/9/9/9/9/9/9/9/3r5 w", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromFen(c.fen).Checked(), c.checked) << c.name;
    EXPECT_EQ(FromFen(c.fen).inCheck(), c.checked) << c.name;
  }
}

TEST(Check, MoveLeavingTheKingAttackedIsRefusedAndChangesNothing) {
  // The rook between the kings may move along the file but not step aside.
  CChessPosition pos = FromFen("4k4/9/9/9/9/4R4/9/9/9/4K4 w");
  const test::Snapshot before(pos);
  // legalMove accepts the step because a rook may move that way; only makeMove notices that the
  // kings would then face each other.
  ASSERT_TRUE(pos.legalMove(IccsToMove("e4d4")));
  EXPECT_FALSE(pos.makeMove(IccsToMove("e4d4")));
  EXPECT_EQ(test::Snapshot(pos), before);
  EXPECT_TRUE(pos.makeMove(IccsToMove("e4e5")));
}

TEST(Check, StalemateIsMate) {
  // The king on d9 is not attacked, but the rook on a8 covers d8 and the rook on e5 covers e9.
  // Having no move loses in this game, so isMate has to be true without a check.
  CChessPosition stalemate = FromFen("3k5/R8/9/9/4R4/9/9/9/9/5K3 b");
  EXPECT_FALSE(stalemate.Checked());
  EXPECT_TRUE(stalemate.isMate());
  CChessPosition mated = FromFen("4k4/R8/1R7/9/9/9/9/9/9/5K3 w");
  // The rook on b9 checks along the top rank while the one on a8 guards the rank below, which
  // leaves the king no square.
  ASSERT_TRUE(test::Play(mated, "b7b9"));
  EXPECT_TRUE(mated.inCheck());
  EXPECT_TRUE(mated.isMate());
}

TEST(MakeMove, HistoryListsStayParallelThroughMakeAndUndo) {
  CChessPosition pos = FromFen(kStart);
  const test::Snapshot start(pos);
  ASSERT_TRUE(test::Play(pos, "h2e2 h9g7 e2e6"));  // the cannon takes the centre pawn
  // Three moves give four entries, because the list starts with one entry that belongs to the
  // set-up and is not a move.
  EXPECT_EQ(pos.mvList.size(), 4u);
  EXPECT_EQ(pos.pcList.back(), 16 + 6);
  EXPECT_TRUE(pos.captured());
  // The cannon on e6 and the king on e9 have nothing between them, so without a screen there is no
  // check.
  EXPECT_FALSE(pos.inCheck());
  EXPECT_EQ(pos.keyList.size(), pos.chkList.size());
  EXPECT_EQ(pos.distance, 3);
  for (int i = 0; i < 3; ++i) pos.UndoMakeMove();
  EXPECT_EQ(test::Snapshot(pos), start);
  // With nothing left to take back, a further take-back does nothing.
  pos.UndoMakeMove();
  EXPECT_EQ(test::Snapshot(pos), start);
}

TEST(MakeMove, NullMovePassesTheTurnAndComesBack) {
  CChessPosition pos = FromFen(kStart);
  const test::Snapshot start(pos);
  pos.nullMove();
  EXPECT_EQ(pos.sdPlayer, 1);
  // A null move is recorded as move 0, which keeps the history lists growing together.
  EXPECT_EQ(pos.mvList.back(), 0);
  pos.undoNullMove();
  EXPECT_EQ(test::Snapshot(pos), start);
}

TEST(MakeMove, FreshPositionHasNoCheckAndRefusesMoves) {
  // Without ParseFen the board is empty, yet the queries must still have a history entry to read.
  // With no piece to move, the position counts as mate.
  CChessPosition pos;
  EXPECT_FALSE(pos.inCheck());
  EXPECT_FALSE(pos.makeMove(IccsToMove("h2e2")));
  EXPECT_EQ(pos.repStatus(1), 0);
  EXPECT_TRUE(pos.isMate());
}

}  // namespace

}  // namespace engine
