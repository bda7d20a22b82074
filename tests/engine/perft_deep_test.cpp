#include <gtest/gtest.h>

#include <chrono>

#include "engine/position.h"
#include "engine/random_source.h"
#include "engine/search.h"
#include "tests/engine/engine_test_util.h"

namespace {

TEST(PerftDeep, StartPositionDepthFive) {
  CChessPosition pos = engine_test::FromFen(engine_test::kStart);
  EXPECT_EQ(engine_test::Perft(pos, 5), 133312995u);
}

TEST(SearchBudget, RealClockSearchEndsWithinTwiceItsBudget) {
  CChessPosition pos = engine_test::FromFen(engine_test::kStart);
  RandomSource random(11);
  CChessSearch search(pos, 16, SteadyMillisClock(), random);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(search.searchMain(64, 200), 0);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_LT(ms, 400);
}

}  // namespace
