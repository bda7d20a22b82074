#include "engine/position.h"

#include <gtest/gtest.h>

#include "engine/chess_util.h"
#include "engine/iccs.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::FromFen;
using test::kStart;
using U = CChessUtil;

TEST(PositionHash, GeneratorAndStartValuesAreFixed) {
  // The opening book's locks depend on these exact draws.
  EXPECT_EQ(CChessPosition::PreGen_zobristKeyPlayer, 1099503838);
  EXPECT_EQ(CChessPosition::PreGen_zobristLockPlayer, 1730021002);
  const CChessPosition start = FromFen(kStart);
  EXPECT_EQ(start.zobristKey, -421837250);
  EXPECT_EQ(start.zobristLock, 86398677);
}

TEST(PositionHash, BlackToMoveDiffersOnlyBySideKey) {
  const CChessPosition red = FromFen(kStart);
  std::string fen(kStart);
  fen.back() = 'b';
  const CChessPosition black = FromFen(fen);
  EXPECT_EQ(black.sdPlayer, 1);
  EXPECT_EQ(black.squares, red.squares);
  EXPECT_EQ(black.zobristKey, red.zobristKey ^ CChessPosition::PreGen_zobristKeyPlayer);
  EXPECT_EQ(black.zobristLock, red.zobristLock ^ CChessPosition::PreGen_zobristLockPlayer);
}

TEST(PositionHash, IncrementalKeysMatchAFreshSetUp) {
  CChessPosition played = FromFen(kStart);
  ASSERT_TRUE(test::Play(played, "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7 h0h6 c6c5"));
  const CChessPosition fresh = FromFen(played.GenerateFen());
  EXPECT_EQ(played.zobristKey, fresh.zobristKey);
  EXPECT_EQ(played.zobristLock, fresh.zobristLock);
  EXPECT_EQ(played.vlWhite, fresh.vlWhite);
  EXPECT_EQ(played.vlBlack, fresh.vlBlack);
}

struct FenCase {
  const char* fen;
  const char* expected;  // GenerateFen of the result
};

TEST(PositionFen, ReadsAndWritesTheEdgeCases) {
  const FenCase cases[] = {
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
       "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"},
      {"4k4/9/9/9/9/9/9/9/9/4K4 w", "4k4/9/9/9/9/9/9/9/9/4K4 w"},
      // The digit stops at the last file, so the pawn lands there.
      {"9p/9/9/9/9/9/9/9/9/9 w", "8p/9/9/9/9/9/9/9/9/9 w"},
      // h and e are knight and bishop; an unknown letter takes a file without a piece.
      {"heb1Q1a2/9/9/9/9/9/9/9/9/9 w", "nbb3a2/9/9/9/9/9/9/9/9/9 w"},
      // No blank, a blank and w, a blank and another letter: red. A blank and b: black.
      {"4k4/9/9/9/9/9/9/9/9/4K4", "4k4/9/9/9/9/9/9/9/9/4K4 w"},
      {"4k4/9/9/9/9/9/9/9/9/4K4 x", "4k4/9/9/9/9/9/9/9/9/4K4 w"},
      {"4k4/9/9/9/9/9/9/9/9/4K4 b", "4k4/9/9/9/9/9/9/9/9/4K4 b"},
      {"4k4/9/9/9/9/9/9/9/9/4K4 b - - 0 1", "4k4/9/9/9/9/9/9/9/9/4K4 b"},
      {"", "9/9/9/9/9/9/9/9/9/9 w"},
      // Extra rows and files are ignored; a slash past the last rank ends the board part.
      {"rnbakabnrRR/9/9/9/9/9/9/9/9/9/9/K8 w", "rnbakabnr/9/9/9/9/9/9/9/9/9 w"},
      {"9/9/9/9/9/9/9/9/9/4K4/b", "9/9/9/9/9/9/9/9/9/4K4 b"},
  };
  for (const FenCase& c : cases) {
    SCOPED_TRACE(c.fen);
    CChessPosition pos = FromFen(c.fen);
    EXPECT_EQ(pos.GenerateFen(), c.expected);
    EXPECT_EQ(pos.sdPlayer, std::string_view(c.expected).back() == 'b' ? 1 : 0);
    EXPECT_EQ(pos.mvList.size(), 1u);
    EXPECT_EQ(pos.chkList.size(), 1u);
  }
}

TEST(PositionFen, PlacesPiecesOnTheSharedSquareNumbers) {
  const CChessPosition pos = FromFen("4k4/9/9/9/9/9/9/9/9/4K4 w");
  // square = 0x33 + file + 16 x row
  EXPECT_EQ(pos.squares[0x33 + 4], 16);
  EXPECT_EQ(pos.squares[0x33 + 4 + 16 * 9], 8);
  const CChessPosition knights = FromFen("heb6/9/9/9/9/9/9/9/9/9 w");
  EXPECT_EQ(knights.squares[0x33], 16 + 3);
  EXPECT_EQ(knights.squares[0x34], 16 + 2);
  EXPECT_EQ(knights.squares[0x35], 16 + 2);
}

TEST(PositionMirror, KeepsSymmetricLockAndSide) {
  const CChessPosition start = FromFen(kStart);
  EXPECT_EQ(start.mirror().zobristLock, start.zobristLock);

  CChessPosition pos = FromFen(kStart);
  ASSERT_TRUE(test::Play(pos, "h2e2"));
  const CChessPosition image = pos.mirror();
  EXPECT_EQ(image.sdPlayer, 1);
  EXPECT_EQ(image.GenerateFen(), "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/4C2C1/9/RNBAKABNR b");
  CChessPosition other = FromFen(kStart);
  ASSERT_TRUE(test::Play(other, "b2e2"));
  EXPECT_EQ(image.zobristLock, other.zobristLock);
}

TEST(MoveText, IccsAndPuzzleFormsMapToTheSameMoves) {
  EXPECT_EQ(IccsToMove("h2e2"), 42922);
  EXPECT_EQ(MoveToIccs(42922), "h2e2");
  // Puzzle form: file then row from black's back rank; h2 is file 7, row 7.
  EXPECT_EQ(U::ConvertMV("77-47"), 42922);
  for (const char* bad : {"", "h2e", "h2e2x", "j2e2", "h2e:", "H2E2"}) {
    EXPECT_EQ(IccsToMove(bad), 0) << bad;
  }
  for (const char* bad : {"", "77", "77-", "-47", "77-4x", "97-47", "77--47", "777-47", " 77-47"}) {
    EXPECT_EQ(U::ConvertMV(bad), 0) << bad;
  }
  EXPECT_EQ(MoveToIccs(0), "none");
}

TEST(SquareTables, OutsideTheArrayIsNeitherBoardNorPalace) {
  for (int sq : {-1, -256, 256, 1000, INT32_MIN, INT32_MAX}) {
    EXPECT_FALSE(U::IN_BOARD(sq)) << sq;
    EXPECT_FALSE(U::IN_FORT(sq)) << sq;
  }
  int board = 0;
  int fort = 0;
  for (int sq = 0; sq < 256; ++sq) {
    board += U::IN_BOARD(sq);
    fort += U::IN_FORT(sq);
  }
  EXPECT_EQ(board, 90);
  EXPECT_EQ(fort, 18);
}

}  // namespace

}  // namespace engine
