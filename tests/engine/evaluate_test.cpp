#include <gtest/gtest.h>

#include "engine/chess_def.h"
#include "engine/position.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::FromFen;
using test::kStart;
using test::Play;

TEST(Evaluate, StartIsTheMoveBonusForEitherSide) {
  CChessPosition pos = FromFen(kStart);
  EXPECT_EQ(pos.evaluate(), 3);
  ASSERT_TRUE(Play(pos, "h2e2 h7e7"));
  EXPECT_EQ(pos.evaluate(), 3);
}

TEST(Evaluate, NeverEqualsTheDrawScore) {
  CChessPosition pos;
  pos.vlWhite = -23;  // -23 + 3 is the draw score at an even distance
  EXPECT_EQ(pos.evaluate(), -21);
  pos.distance = 1;
  pos.vlWhite = 17;  // 17 + 3 is the draw score at an odd distance
  EXPECT_EQ(pos.evaluate(), 19);
}

TEST(ScoreValues, DependOnTheDistance) {
  CChessPosition pos = FromFen(kStart);
  EXPECT_EQ(pos.mateValue(), -10000);
  EXPECT_EQ(pos.banValue(), -9900);
  EXPECT_EQ(pos.drawValue(), -20);
  ASSERT_TRUE(Play(pos, "h2e2"));
  EXPECT_EQ(pos.mateValue(), -9999);
  EXPECT_EQ(pos.drawValue(), 20);
  EXPECT_TRUE(pos.nullOkay());
  EXPECT_TRUE(pos.nullSafe());
  EXPECT_FALSE(FromFen("4k4/9/9/9/9/9/9/9/9/3K5 w").nullOkay());
}

TEST(Repetition, KnightShuffleIsADraw) {
  CChessPosition pos = FromFen(kStart);
  ASSERT_TRUE(Play(pos, "b0c2 b9c7 c2b0"));
  EXPECT_EQ(pos.repStatus(1), 0);
  ASSERT_TRUE(Play(pos, "c7b9"));
  const int status = pos.repStatus(1);
  EXPECT_EQ(status, CChessPosition::REP_FOUND);
  EXPECT_EQ(pos.repValue(status), pos.drawValue());
  // The second and third occurrences need two and three earlier ones.
  EXPECT_EQ(pos.repStatus(2), 0);
  ASSERT_TRUE(Play(pos, "b0c2 b9c7 c2b0 c7b9"));
  EXPECT_EQ(pos.repStatus(2), CChessPosition::REP_FOUND);
  EXPECT_EQ(pos.repStatus(3), 0);
}

TEST(Repetition, RookPerpetualCheckIsBannedForTheChecker) {
  // Red's rook checks along ranks 9 and 8 while black's king steps between f9 and f8.
  CChessPosition pos = FromFen("5k3/R8/9/9/9/9/9/9/9/3K5 w");
  ASSERT_TRUE(Play(pos, "a8a9 f9f8 a9a8 f8f9"));
  // Red, the checker, is to move: a loss for red.
  constexpr int kOwnChecks = CChessPosition::REP_FOUND | CChessPosition::REP_OWN_CHECKS;
  EXPECT_EQ(pos.repStatus(1), kOwnChecks);
  EXPECT_EQ(pos.repValue(kOwnChecks), pos.distance - 9900);
  ASSERT_TRUE(Play(pos, "a8a9"));
  // Black, the checked side, is to move: a win for black.
  constexpr int kOppChecks = CChessPosition::REP_FOUND | CChessPosition::REP_OPP_CHECKS;
  EXPECT_EQ(pos.repStatus(1), kOppChecks);
  EXPECT_EQ(pos.repValue(kOppChecks), 9900 - pos.distance);
}

TEST(Repetition, CheckingByBothSidesOrNeitherIsADraw) {
  const CChessPosition pos = FromFen(kStart);
  EXPECT_EQ(pos.repValue(CChessPosition::REP_FOUND), pos.drawValue());
  EXPECT_EQ(pos.repValue(CChessPosition::REP_FOUND | CChessPosition::REP_OWN_CHECKS |
                         CChessPosition::REP_OPP_CHECKS),
            pos.drawValue());
}

}  // namespace

}  // namespace engine
