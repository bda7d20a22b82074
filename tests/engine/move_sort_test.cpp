/*
 * Tests the order in which the search receives its moves, and the sort underneath. A MoveSort is
 * built from a hash move, killer moves, history scores and a caller's buffer, then drained through
 * next until it returns zero. Out of check it should give the usable hash and killer moves first
 * and then the rest by history score; in check it should give only replies that leave the king
 * safe. The last test runs shellSort directly on parallel arrays of moves and values.
 */
#include "engine/move_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/iccs.h"
#include "engine/position.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::FromFen;
using test::kStart;

// Zero ends the sequence, so it can never stand for a move. Draining uses up the sorter, which
// cannot be compared a second time.
std::vector<std::string> Drain(MoveSort& sort) {
  std::vector<std::string> order;
  for (int mv = sort.next(); mv != 0; mv = sort.next()) order.push_back(MoveToIccs(mv));
  return order;
}

std::vector<std::string> Sorted(std::vector<std::string> moves) {
  std::sort(moves.begin(), moves.end());
  return moves;
}

// These moves are pseudo-legal: they follow the piece rules but may still expose the king.
std::vector<std::string> Generated(const CChessPosition& pos) {
  MoveList moves;
  pos.GenerateMoves(moves);
  std::vector<std::string> out;
  for (int mv : moves) out.push_back(MoveToIccs(mv));
  return out;
}

TEST(MoveSort, TriesHashAndKillersFirstOnlyWhenPseudoLegalAndEveryMoveOnce) {
  struct Case {
    const char* name;
    const char* hash;
    const char* killer1;
    const char* killer2;
    std::vector<std::string> first;
  };
  const Case cases[] = {
      {"all three usable", "h2e2", "b0c2", "c3c4", {"h2e2", "b0c2", "c3c4"}},
      // The rook would jump its own pawn; a shared hash entry can hold such a move.
      {"hash move not pseudo-legal here", "a0a5", "b0c2", "c3c4", {"b0c2", "c3c4"}},
      {"hash move of the other side", "h7e7", "b0c2", "c3c4", {"b0c2", "c3c4"}},
      {"killer equal to the hash move", "h2e2", "h2e2", "c3c4", {"h2e2", "c3c4"}},
      {"killers not pseudo-legal here", "h2e2", "e0e2", "h7e7", {"h2e2"}},
      {"no hash move", "", "b0c2", "", {"b0c2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CChessPosition pos = FromFen(kStart);
    KillerTable killers{};
    // Killers are kept per distance from the root. A freshly parsed position has distance 0, so
    // slot 0 is the one consulted.
    killers[0] = {IccsToMove(c.killer1), IccsToMove(c.killer2)};
    const HistoryTable history{};
    MoveList buffer;
    MoveSort sort(IccsToMove(c.hash), pos, killers, history, buffer);
    const std::vector<std::string> order = Drain(sort);
    // Guards the next line, where begin() + c.first.size() would run past the end of a shorter
    // list.
    ASSERT_GE(order.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + c.first.size()), c.first);
    // Comparing sorted lists with repeats kept catches both a lost move and one given twice, for
    // example a killer that equals the hash move or a hash move met again among the generated
    // ones.
    EXPECT_EQ(Sorted(order), Sorted(Generated(pos)));
    EXPECT_FALSE(sort.singleReply);
  }
}

TEST(MoveSort, LaterMovesFollowTheHistoryScores) {
  CChessPosition pos = FromFen(kStart);
  const KillerTable killers{};
  HistoryTable history{};
  // With no hash move or killers and every other score at zero, 9 and 4 alone decide the first two
  // places.
  history[pos.historyIndex(IccsToMove("g3g4"))] = 9;
  history[pos.historyIndex(IccsToMove("b0a2"))] = 4;
  MoveList buffer;
  MoveSort sort(0, pos, killers, history, buffer);
  const std::vector<std::string> order = Drain(sort);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "g3g4");
  EXPECT_EQ(order[1], "b0a2");
}

TEST(MoveSort, InCheckGivesOnlyTheRepliesThatKeepTheKingSafe) {
  struct Case {
    const char* name;
    const char* fen;
    const char* hash;
    std::vector<std::string> order;
    bool singleReply;
  };
  // In the last row e0e1 stays on the file of the black king, so it is dropped and not tried
  // first, and the two real replies keep their normal order.
  const Case cases[] = {
      // The rook on d4 checks; the king may only step aside to e0.
      {"single reply", "5k3/9/9/9/9/3r5/9/9/9/3K5 w", "", {"d0e0"}, true},
      // Facing kings: the king steps off the file either way; the hash move comes first.
      {"hash reply first", "4k4/9/9/9/9/9/9/9/9/4K4 w", "e0f0", {"e0f0", "e0d0"}, false},
      {"hash move that is no reply", "4k4/9/9/9/9/9/9/9/9/4K4 w", "e0e1", {"e0d0", "e0f0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CChessPosition pos = FromFen(c.fen);
    ASSERT_TRUE(pos.inCheck());
    const test::Snapshot before(pos);
    const KillerTable killers{};
    const HistoryTable history{};
    MoveList buffer;
    MoveSort sort(IccsToMove(c.hash), pos, killers, history, buffer);
    // Read before draining, because the constructor already has to know how many replies there
    // are.
    EXPECT_EQ(sort.singleReply, c.singleReply);
    EXPECT_EQ(Drain(sort), c.order);
    // Finding safe replies means trying moves on the position itself, so each trial must have been
    // taken back completely.
    EXPECT_EQ(test::Snapshot(pos), before);
  }
}

TEST(ShellSort, OrdersByValueHighestFirstAndKeepsEachMoveWithItsValue) {
  std::vector<int> many(1200);
  // 1201 is prime, so the 1200 values are all different, well scattered and the same on every run.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int>((i * 7919) % 1201);
  const std::vector<std::vector<int>> cases = {
      {}, {5}, {1, 2}, {3, 1, 2, 3}, {0, 9, 4, 9, 1, 7, 7, 2, 8, 3, 6, 5, 0, 9}, many};
  for (const std::vector<int>& input : cases) {
    SCOPED_TRACE(input.size());
    std::vector<int> vls = input;
    // Each move encodes its value and where it stood, so a broken pair shows.
    std::vector<int> mvs(vls.size());
    // Value 9 at index 3 becomes 90003. Indices stay below 10000, so division returns the value
    // and the remainder returns the index; the largest code, about 12 million, fits an int.
    for (std::size_t i = 0; i < mvs.size(); ++i) mvs[i] = vls[i] * 10000 + static_cast<int>(i);
    shellSort(mvs.data(), vls.data(), static_cast<int>(vls.size()));
    // Reading backwards in rising order means highest first, with equal values allowed.
    EXPECT_TRUE(std::is_sorted(vls.rbegin(), vls.rend()));
    std::vector<int> seen;
    for (std::size_t i = 0; i < mvs.size(); ++i) {
      EXPECT_EQ(mvs[i] / 10000, vls[i]);
      seen.push_back(mvs[i] % 10000);
    }
    std::sort(seen.begin(), seen.end());
    // The remainders must be exactly 0 to n - 1, so no move was lost or doubled.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
  }
  // Short lists take one plain insertion pass: equal values keep their order.
  std::vector<int> mvs = {10, 11, 12, 13};
  std::vector<int> vls = {1, 2, 1, 2};
  shellSort(mvs.data(), vls.data(), 4);
  // The two moves of value 2, 11 and 13, come first in their old order, followed by 10 and 12.
  EXPECT_EQ(mvs, (std::vector<int>{11, 13, 10, 12}));
}

}  // namespace

}  // namespace engine
