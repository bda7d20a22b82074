/*
 * Feeds malformed board texts and senseless move numbers to the position, the opening book lookup
 * and the search, and checks that state stays consistent. Each text is parsed, written out and
 * parsed again, then every bad move is tried between two snapshots. The evaluation, book and
 * search calls that follow need only return, apart from the search's move, which must be zero or
 * legal. A second test uses the normal start position to pin down which moves are refused
 * outright.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/chess_util.h"
#include "engine/position.h"
#include "engine/random_source.h"
#include "engine/search.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::Snapshot;

std::vector<std::string> BadFens() {
  std::vector<std::string> fens = {
      "",
      " ",
      "garbage",
      "/////////////////////",
      "99999999999999999999/0000/",
      "kkkkkkkkk/KKKKKKKKK/9/9/9/9/9/9/9/9 w",
      "RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/RRRRRRRRR/"
      "RRRRRRRRR w",
      "CcCcCcCcC/cCcCcCcCc/RrRrRrRrR/rRrRrRrRr/NnNnNnNnN/nNnNnNnNn/BbBbBbBbB/bBbBbBbBb/PpPpPpPpP/"
      "pPpPpPpPp b",
      "B1B1B1B1B/9/9/9/9/9/9/9/9/b1b1b1b1b w",
      "P8/9/9/9/9/9/9/9/9/8p w",
      "4k4/9/9/9/9/9/9/9/9/4K4 \xff\xfe",
      "\x01\x02\x7f rnbakabnr",
  };
  std::string longFen;
  // The literal has 22 characters, so index 22 is its terminating zero. Since 7 and 23 share no
  // factor, the step visits every index, and i = 13 (91 % 23 = 22) puts the first zero byte inside
  // the text.
  for (int i = 0; i < 2000; ++i) longFen += "rnbakcp1239/ bwRNBAKCP"[(i * 7) % 23];
  fens.push_back(longFen);
  fens.push_back(std::string(2000, '1'));
  fens.push_back(std::string(CChessPosition::START_FEN) + std::string(2000, 'b'));
  return fens;
}

const int kBadMoves[] = {0,
                         -1,
                         INT_MIN,
                         INT_MAX,
                         65536,
                         1 << 20,
                         CChessUtil::MOVE(0, 0x33),
                         CChessUtil::MOVE(0x33, 0),
                         CChessUtil::MOVE(0x33, 0x33),
                         CChessUtil::MOVE(0x33, 255),
                         CChessUtil::MOVE(255, 255),
                         42922};

TEST(BadInput, NoTextOrMoveCrashesOrCorruptsThePosition) {
  for (const std::string& fen : BadFens()) {
    SCOPED_TRACE(fen.substr(0, 40));
    CChessPosition pos;
    pos.ParseFen(fen);
    const std::string written = pos.GenerateFen();
    // What was read back reads the same again.
    CChessPosition again;
    again.ParseFen(written);
    // The first text may be nonsense, so only the written form is compared: writing it, reading it
    // and writing it again must change nothing.
    EXPECT_EQ(again.GenerateFen(), written);
    EXPECT_EQ(again.zobristLock, pos.zobristLock);

    for (int mv : kBadMoves) {
      const Snapshot before(pos);
      if (!pos.legalMove(mv)) {
        // Only numbers outside 1 to 65535, or with a square off the board, must be refused by
        // makeMove itself. For other moves that legalMove rejects, makeMove is not called.
        if (!CChessUtil::IN_BOARD(CChessUtil::SRC(mv)) ||
            !CChessUtil::IN_BOARD(CChessUtil::DST(mv)) || mv <= 0 || mv > 65535) {
          EXPECT_FALSE(pos.makeMove(mv)) << mv;
        }
      } else if (pos.makeMove(mv)) {
        pos.UndoMakeMove();
      }
      EXPECT_EQ(Snapshot(pos), before) << mv;
    }

    pos.isMate();
    pos.evaluate();
    pos.repStatus(1);
    pos.mirror();
    RandomSource random(1);
    pos.bookMove(random);
    const Snapshot before(pos);
    // Each clock reading passes the budget, so the search stops after its first root move:
    // a board full of captures makes a large tree.
    CChessSearch search(
        pos, 8, [n = 0.0]() mutable { return n += 1000; }, random);
    const int mv = search.searchMain(3, 200);
    EXPECT_TRUE(mv == 0 || pos.legalMove(mv));
    // The snapshot includes distance, which the search may leave changed, so it is put back before
    // the comparison.
    pos.distance = before.distance;
    EXPECT_EQ(Snapshot(pos), before);
  }
}

TEST(BadInput, MakeMoveRefusesMovesWithoutAPieceOfTheMover) {
  CChessPosition pos;
  pos.ParseFen(CChessPosition::START_FEN);
  const Snapshot before(pos);
  // Empty square, black's piece, and red's piece onto red's own piece.
  for (int mv :
       {0, CChessUtil::MOVE(0x33 + 4 + 16 * 5, 0x33 + 4 + 16 * 4),
        CChessUtil::MOVE(0x33, 0x33 + 16), CChessUtil::MOVE(0x33 + 16 * 9, 0x33 + 1 + 16 * 9)}) {
    EXPECT_FALSE(pos.makeMove(mv)) << mv;
    EXPECT_EQ(Snapshot(pos), before) << mv;
  }
}

}  // namespace

}  // namespace engine
