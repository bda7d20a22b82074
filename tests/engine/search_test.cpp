#include "engine/search.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/iccs.h"
#include "engine/position.h"
#include "engine/random_source.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::FromFen;
using test::kStart;
using test::Play;
using test::Snapshot;

// A clock that moves on by a fixed step at every reading.
MillisClock SteppingClock(double step) {
  return [now = 0.0, step]() mutable {
    const double reading = now;
    now += step;
    return reading;
  };
}

constexpr const char* kMateInOne = "4k4/R8/1R7/9/9/9/9/9/9/5K3 w";

TEST(Search, FindsTheUniqueMateInOne) {
  for (int depth : {1, 3}) {
    SCOPED_TRACE(depth);
    CChessPosition pos = FromFen(kMateInOne);
    RandomSource random(1);
    CChessSearch search(pos, 16, SteppingClock(0), random);
    EXPECT_EQ(MoveToIccs(search.searchMain(depth, 10000)), "b7b9");
    EXPECT_GT(search.vlResult, 9800);
    // A found mate ends the deepening at once.
    EXPECT_EQ(search.depthResult, 1);
  }
}

TEST(Search, MatedOrStalematedSideHasNoMove) {
  for (const char* fen : {"3k5/R8/9/9/4R4/9/9/9/9/5K3 b", "1R2k4/R8/9/9/9/9/9/9/9/5K3 b"}) {
    CChessPosition pos = FromFen(fen);
    RandomSource random(1);
    CChessSearch search(pos, 10, SteppingClock(0), random);
    EXPECT_EQ(search.searchMain(5, 1000), 0) << fen;
  }
}

TEST(Search, LeavesThePositionAsItWas) {
  CChessPosition pos = FromFen(kStart);
  ASSERT_TRUE(Play(pos, "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7"));
  const Snapshot before(pos);
  RandomSource random(7);
  CChessSearch search(pos, 16, SteppingClock(0), random);
  EXPECT_NE(search.searchMain(4, 100000), 0);
  // The search counts distance from its own root and leaves it at 0.
  EXPECT_EQ(pos.distance, 0);
  pos.distance = before.distance;
  EXPECT_EQ(Snapshot(pos), before);
}

TEST(Search, SameSeedAndClockGiveTheSameMove) {
  auto run = [](std::uint64_t seed) {
    CChessPosition pos = FromFen(kStart);
    RandomSource random(seed);
    CChessSearch search(pos, 16, SteppingClock(1), random);
    const int mv = search.searchMain(4, 100000);
    return std::make_pair(mv, search.allNodes);
  };
  const auto first = run(42);
  EXPECT_NE(first.first, 0);
  EXPECT_EQ(run(42), first);
}

TEST(Search, RootNoiseVariesTheChoiceAmongNearlyEqualMoves) {
  // Many opening moves score within a few points of each other after the capture search.
  std::set<int> chosen;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    CChessPosition pos = FromFen(kStart);
    RandomSource random(seed);
    CChessSearch search(pos, 16, SteppingClock(0), random);
    chosen.insert(search.searchMain(1, 10000));
  }
  EXPECT_GT(chosen.size(), 1u);
}

TEST(Search, StopsAfterTheRootMoveThatPassesTheBudget) {
  // Readings 0 (start), 30 (iteration start), then 60, 90, 120 after the first three root
  // moves: the third passes the 100 ms budget and ends the search.
  CChessPosition pos = FromFen(kStart);
  RandomSource random(3);
  CChessSearch search(pos, 16, SteppingClock(30), random);
  EXPECT_NE(search.searchMain(10, 100), 0);
  EXPECT_EQ(search.depthResult, 1);
  EXPECT_EQ(search.allMillis, 120);
}

TEST(Search, StartsAnIterationOnlyWhenItShouldFitTwiceTheBudget) {
  // Each iteration reads the clock once per root move (44 here) plus twice, a millisecond each.
  struct Case {
    int millis;
    int depth;
    int expectedDepth;
  };
  for (const Case& c : {Case{50, 5, 1}, Case{100000, 3, 3}}) {
    CChessPosition pos = FromFen(kStart);
    RandomSource random(3);
    CChessSearch search(pos, 16, SteppingClock(1), random);
    search.searchMain(c.depth, c.millis);
    EXPECT_EQ(search.depthResult, c.expectedDepth) << c.millis;
  }
}

TEST(Search, PlaysABookMoveWithoutSearching) {
  const int mv = IccsToMove("h2e2");
  test::BookText book("86398677," + std::to_string(mv) + ",1");
  CChessPosition pos = FromFen(kStart);
  RandomSource random(5);
  CChessSearch search(pos, 16, SteppingClock(1), random);
  EXPECT_EQ(search.searchMain(5, 1000), mv);
  EXPECT_EQ(search.allNodes, 0);
}

TEST(Search, DropsABookMoveThatWouldRepeatAPositionAFourthTime) {
  CChessPosition pos = FromFen(kStart);
  ASSERT_TRUE(Play(pos, "b0c2 b9c7 c2b0 c7b9 b0c2 b9c7 c2b0 c7b9 b0c2 b9c7 c2b0"));
  const int mv = IccsToMove("c7b9");  // back to the start position, seen three times already
  test::BookText book(std::to_string(pos.zobristLock) + "," + std::to_string(mv) + ",1");
  RandomSource random(5);
  CChessSearch search(pos, 16, SteppingClock(0), random);
  search.searchMain(2, 1000);
  EXPECT_GT(search.allNodes, 0);
}

TEST(Search, RejectsAHashLevelOutOfRange) {
  CChessPosition pos = FromFen(kStart);
  EXPECT_THROW(CChessSearch(pos, -1), std::out_of_range);
  EXPECT_THROW(CChessSearch(pos, 40), std::out_of_range);
  EXPECT_NO_THROW(CChessSearch(pos, 0));
}

}  // namespace

}  // namespace engine
