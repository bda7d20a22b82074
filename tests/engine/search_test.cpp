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

// A clock that never moves: only the depth ends these searches.
MillisClock StoppedClock() {
  return [] { return 0.0; };
}

constexpr const char* kMateInOne = "4k4/R8/1R7/9/9/9/9/9/9/5K3 w";

TEST(Search, FindsTheUniqueMateInOne) {
  for (int depth : {1, 3}) {
    SCOPED_TRACE(depth);
    CChessPosition pos = FromFen(kMateInOne);
    RandomSource random(1);
    CChessSearch search(pos, 16, StoppedClock(), random);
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
    CChessSearch search(pos, 10, StoppedClock(), random);
    EXPECT_EQ(search.searchMain(5, 1000), 0) << fen;
  }
}

TEST(Search, LeavesThePositionAsItWas) {
  CChessPosition pos = FromFen(kStart);
  ASSERT_TRUE(Play(pos, "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7"));
  const Snapshot before(pos);
  RandomSource random(7);
  CChessSearch search(pos, 16, StoppedClock(), random);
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
    CChessSearch search(pos, 16, StoppedClock(), random);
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
    CChessSearch search(pos, 16, StoppedClock(), random);
    chosen.insert(search.searchMain(1, 10000));
  }
  EXPECT_GT(chosen.size(), 1u);
}

// A clock on which each node the search visits takes a millisecond, so time follows the work
// done however often the clock is read. From stallAfter nodes on it also jumps by stall, as if
// the machine had stopped for a while.
class WorkClock {
 public:
  explicit WorkClock(double stallAfter = kNever, double stall = 0)
      : stallAfter_(stallAfter), stall_(stall) {}

  MillisClock For(const CChessSearch*& search) const {
    return [this, &search] {
      const auto nodes = static_cast<double>(search->allNodes);
      return nodes >= stallAfter_ ? nodes + stall_ : nodes;
    };
  }

 private:
  static constexpr double kNever = 1e300;
  double stallAfter_;
  double stall_;
};

struct Outcome {
  int depth;
  std::int64_t nodes;
  std::int64_t millis;
};

Outcome SearchStart(int depth, int millis, const WorkClock& clock = WorkClock()) {
  CChessPosition pos = FromFen(kStart);
  RandomSource random(3);
  const CChessSearch* searching = nullptr;
  CChessSearch search(pos, 16, clock.For(searching), random);
  searching = &search;
  EXPECT_NE(search.searchMain(depth, millis), 0);
  return {search.depthResult, search.allNodes, search.allMillis};
}

TEST(Search, StartsAnotherIterationOnlyWhenSixTimesTheLastFitsInTwiceTheBudget) {
  // Work done by the end of each iteration, from searches that always go on.
  constexpr int kDeepest = 4;
  std::int64_t done[kDeepest + 1] = {0};
  for (int i = 1; i <= kDeepest; ++i) done[i] = SearchStart(i, 1'000'000'000).nodes;
  // Where the rule stops: after an iteration that passed the budget, or whose time, six times
  // over and added to the time so far, would pass twice the budget.
  auto expectedDepth = [&](std::int64_t budget) {
    for (int i = 1; i < kDeepest; ++i) {
      if (done[i] > budget || done[i] + 6 * (done[i] - done[i - 1]) > 2 * budget) return i;
    }
    return kDeepest;
  };
  std::set<std::int64_t> budgets = {1, 1'000'000'000};
  for (int i = 1; i < kDeepest; ++i) {
    const std::int64_t edge = (done[i] + 6 * (done[i] - done[i - 1]) + 1) / 2;
    budgets.insert({done[i] - 1, done[i], edge - 1, edge, edge + 1});
  }
  for (const std::int64_t budget : budgets) {
    const Outcome outcome = SearchStart(kDeepest, static_cast<int>(budget));
    EXPECT_EQ(outcome.depth, expectedDepth(budget)) << budget;
  }
}

TEST(Search, ARootMoveThatPassesTheBudgetEndsTheSearchAtOnce) {
  const std::int64_t twoPlies = SearchStart(2, 1'000'000'000).nodes;
  const std::int64_t threePlies = SearchStart(3, 1'000'000'000).nodes;
  // The third iteration starts well inside the budget, then the clock jumps past it.
  constexpr int kBudget = 1'000'000;
  const Outcome outcome =
      SearchStart(5, kBudget, WorkClock(static_cast<double>(twoPlies + 1), 2.0 * kBudget));
  EXPECT_EQ(outcome.depth, 3);
  EXPECT_GT(outcome.millis, kBudget);
  EXPECT_LT(outcome.nodes, threePlies);
}

TEST(Search, PlaysABookMoveWithoutSearching) {
  const int mv = IccsToMove("h2e2");
  test::BookText book("86398677," + std::to_string(mv) + ",1");
  CChessPosition pos = FromFen(kStart);
  RandomSource random(5);
  CChessSearch search(pos, 16, StoppedClock(), random);
  EXPECT_EQ(search.searchMain(5, 1000), mv);
  EXPECT_EQ(search.allNodes, 0);
}

TEST(Search, DropsABookMoveThatWouldRepeatAPositionAFourthTime) {
  CChessPosition pos = FromFen(kStart);
  ASSERT_TRUE(Play(pos, "b0c2 b9c7 c2b0 c7b9 b0c2 b9c7 c2b0 c7b9 b0c2 b9c7 c2b0"));
  const int mv = IccsToMove("c7b9");  // back to the start position, seen three times already
  test::BookText book(std::to_string(pos.zobristLock) + "," + std::to_string(mv) + ",1");
  RandomSource random(5);
  CChessSearch search(pos, 16, StoppedClock(), random);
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
