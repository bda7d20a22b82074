/*
 * Counts the start position's move tree five plies deep and compares it with the known total.
 */
#include <gtest/gtest.h>

#include "bench/perft.h"
#include "engine/position.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

TEST(PerftDeep, StartPositionDepthFive) {
  CChessPosition pos = test::FromFen(test::kStart);
  EXPECT_EQ(Perft(pos, 5), 133312995u);
}

}  // namespace

}  // namespace engine
