/*
 * Checks the rules of a game without a server: GameJudge plays ICCS moves on a position and rules
 * on the result, and GameClock keeps each side's used time. The judge tests feed moves through
 * TryMove and ask for a ruling after each one, since repetition depends on the whole line played.
 * The clock test passes its own millisecond times, so nothing waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/iccs.h"
#include "server/game/game_clock.h"
#include "server/game/game_judge.h"

namespace xq::server {
namespace {

// The winner is 0 for the side that moves first in a normal game, 1 for the other and -1 for none.
struct RulingCase {
  std::string name;
  std::string fen;
  std::vector<std::string> moves;
  GameResult result;
  int winner;
};

// Black king alone against a rook: shuffles that repeat the position a third time.
constexpr const char* kRookAndKings = "4k4/8R/9/9/9/9/9/9/9/3K5 w";

TEST(GameJudge, RulesOnTheLastMove) {
  const std::vector<RulingCase> cases = {
      {"an opening move",
       std::string(engine::CChessPosition::START_FEN),
       {"h2e2"},
       GameResult::None,
       -1},
      {"mate", "3k5/9/9/9/9/9/9/9/R3R4/5K3 w", {"a1d1"}, GameResult::Mate, 0},
      {"only defenders after a capture",
       "3k5/9/9/9/9/9/9/9/4r4/4K4 w",
       {"e0e1"},
       GameResult::Draw,
       -1},
      {"a capture that leaves an attacker",
       "3k5/9/9/9/9/9/p8/9/4r4/4K4 w",
       {"e0e1"},
       GameResult::None,
       -1},
      {"one-sided perpetual check loses for the checker",
       kRookAndKings,
       {"i8i9", "e9e8", "i9i8", "e8e9", "i8i9", "e9e8", "i9i8", "e8e9"},
       GameResult::GiveUp,
       1},
      {"a mutual perpetual check is a draw",
       "3r5/9/4k4/9/4c4/9/9/9/3KN1R2/4C4 w",
       {"e1d3", "e5d5", "d3e1", "d5e5", "e1d3", "e5d5", "d3e1", "d5e5"},
       GameResult::Draw,
       -1},
      {"a repetition without checks is a draw",
       "4k4/9/9/9/9/9/9/9/8R/3K5 w",
       {"i1h1", "e9e8", "h1i1", "e8e9", "i1h1", "e9e8", "h1i1", "e8e9"},
       GameResult::Draw,
       -1},
  };
  for (const RulingCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameJudge judge(c.fen);
    Ruling ruling;
    // Each ruling replaces the one before, so only the last is compared. In the rook case the
    // starting position returns after moves 4 and 8, its third appearance, and side 1 wins because
    // side 0 gave the checks.
    for (const std::string& move : c.moves) {
      ASSERT_TRUE(judge.TryMove(engine::IccsToMove(move))) << move;
      ruling = judge.Judge();
    }
    EXPECT_EQ(ruling.result, c.result);
    EXPECT_EQ(ruling.winner, c.winner);
  }
}

TEST(GameJudge, RefusesIllegalMovesAndTakesBack) {
  GameJudge judge;
  // In order: a cannon jumping a piece without capturing, a pawn going two steps, the other side's
  // cannon, and a move to its own square.
  for (const char* move : {"h2h8", "e3e5", "h7e7", "a0a0"})
    EXPECT_FALSE(judge.TryMove(engine::IccsToMove(move))) << move;
  EXPECT_TRUE(judge.Moves().empty());
  ASSERT_TRUE(judge.TryMove(engine::IccsToMove("h2e2")));
  EXPECT_EQ(judge.SideToMove(), 1);
  EXPECT_TRUE(judge.TakeBack());
  EXPECT_EQ(judge.SideToMove(), 0);
  EXPECT_FALSE(judge.TakeBack());
  EXPECT_TRUE(judge.TryMove(engine::IccsToMove("h2e2")));
}

TEST(GameJudge, SearchGivesALegalMoveOrNoneWhenMated) {
  GameJudge judge;
  const int mv = judge.Search(2);
  EXPECT_TRUE(judge.TryMove(mv));
  // One rook checks on the d file and the other covers the e file, so the king has no move and the
  // search returns 0.
  GameJudge mated("3k5/9/9/9/9/9/9/9/3RR4/5K3 b");
  EXPECT_EQ(mated.Search(2), 0);
}

TEST(GameClock, StepsRoundUpAndTheLimitFollowsTheTotalLeft) {
  GameClock clock({600, 60, 30, 0});
  EXPECT_EQ(clock.StepLimit(0), 60);
  clock.StartStep(0, 1000);
  EXPECT_EQ(clock.EndStep(1400), 1);  // 0.4 s counts as a whole second
  clock.StartStep(1, 0);
  EXPECT_EQ(clock.EndStep(3400), 4);
  EXPECT_EQ(clock.StepUsedMs(1, 5000), 0);
  clock.StartStep(0, 0);
  EXPECT_EQ(clock.EndStep(559'000), 560);
  // Side 0 has used 1 + 559 = 560 of 600 seconds, so 40 + 30 = 70 replaces the usual 60.
  EXPECT_EQ(clock.StepLimit(0), 70);  // 40 s left: the rest and the count-down
  clock.StartStep(0, 0);
  EXPECT_FALSE(clock.PastLimit(70'000));
  EXPECT_TRUE(clock.PastLimit(70'001));
  // 560 + 65 would be 625, but the total stops at 600, which leaves only the 30-second count-down.
  EXPECT_EQ(clock.EndStep(65'000), 600);  // never past the total while some remained
  EXPECT_EQ(clock.StepLimit(0), 30);
  clock.StartStep(0, 0);
  EXPECT_EQ(clock.EndStep(20'000), 600);  // the count-down adds nothing
}

}  // namespace
}  // namespace xq::server
