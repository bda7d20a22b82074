/*
 * Plays an online game against a scripted server and checks the table while a move is waiting,
 * taken, refused or lost. A local move changes the position at once and sends Game.AddMove; the
 * test then takes that call and answers it, which decides whether the piece is animated or the
 * move is taken back. Pushes from the server go straight into the chess object's handlers. The
 * last tests check that the router finds those handlers and that an AI move request leaves the
 * game unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/chess_util.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/black.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/canvas_group.h"
#include "table/game/chess_player.h"
#include "table/game/chess_timer.h"
#include "tests/table/fake_game_server.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

using engine::CChessUtil;

// A Normal5 desk game: the local player red, the server moving black.
class OnlineGame : public ::testing::Test {
 protected:
  // A resume fades the screen before the table is rebuilt, so the fixture puts a Black object with
  // its own canvas group into the world.
  OnlineGame() {
    GameInfo info = GameInfo::OnlinePvp(OnlineGameMode::Normal5);
    info.MySide = 0;
    info.AiDepth0 = 0;
    info.AiDepth1 = -1;
    t.Start(info);
    rt::GameObject* fade = rt::GameObject::Create("Black");
    auto* group = fade->AddComponent<rt::CanvasGroup>();
    fade->AddComponent<Black>()->CanvasGroup = group;
  }
  CChess& c() { return t.chess(); }
  std::string Fen() { return c().Pos.GenerateFen(); }
  // The local player's move as the taps give it to the game object.
  void Move(const char* from, const char* to) {
    c().AddMove(Sq(from), Sq(to), false);
    t.world().Step();
  }

  TableFixture t;
  FakeGameServer server;
  RecordingTable table;
};

TEST_F(OnlineGame, AnOwnMoveIsAnimatedOnlyAfterTheServerTookIt) {
  const std::string before = Fen();
  Move("h2", "e2");
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Game.AddMove"});
  const auto& sent = server.calls[0];
  EXPECT_EQ(sent.params->ToString(),
            "{\"mv\":" + std::to_string(Mv("h2", "e2")) + ",\"result\":0,\"v\":2}");
  EXPECT_FALSE(sent.block);
  EXPECT_EQ(table.shown, 1);
  EXPECT_TRUE(c().Busy);
  // Waiting: the piece stays where it was.
  EXPECT_NE(c().PieceMap[Sq("h2")].get(), nullptr);
  EXPECT_EQ(c().PieceMap[Sq("e2")].get(), nullptr);
  // The position is ahead of the board here: it already holds the move, which a refusal then has
  // to undo.
  EXPECT_NE(Fen(), before);

  FakeGameServer::Succeed(server.Take(), R"({"timeUsed":4})");
  EXPECT_EQ(table.hidden, 1);
  t.Settle();
  EXPECT_TRUE(t.BoardMatchesPosition());
  EXPECT_FALSE(c().Busy);
  // The server's total already holds the step: the animation's turn end adds nothing.
  EXPECT_EQ(c().PlayerOf(0)->Timer->TotalTimeUsed, 4);
  EXPECT_FALSE(c().PlayerOf(0)->Timer->IsRunning());
  EXPECT_TRUE(c().PlayerOf(1)->Timer->IsRunning());
}

TEST_F(OnlineGame, ARefusedMoveIsTakenBackAtOnceAndTheDeskResumed) {
  const std::string before = Fen();
  Move("h2", "e2");
  FakeGameServer::Refuse(server.Take());
  EXPECT_EQ(Fen(), before);
  EXPECT_TRUE(t.BoardMatchesPosition());
  // The refused call is gone from the list; the resume it set off is a new, blocking call, and
  // Busy holds while that waits.
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.Resume"});
  EXPECT_TRUE(server.calls[0].block);
  EXPECT_TRUE(c().Busy);

  FakeGameServer::Succeed(server.Take(), R"({"id":3,"state":2,"mode":2,"watcher":0,"moveList":[)" +
                                             std::to_string(Mv("b2", "e2")) + "]}");
  // The table is rebuilt at the fade-out.
  EXPECT_TRUE(table.resumed.empty());
  // The answer alone resumes nothing; 0.7 s of world time is enough to reach the fade-out.
  t.world().Advance(0.7);
  ASSERT_EQ(table.resumed.size(), 1u);
  EXPECT_EQ(table.resumed[0]->id, 3);
}

TEST_F(OnlineGame, AFailedResumeOrALostLinkLeavesTheTableUsable) {
  // Both rounds share one table, so the second also proves that the first left it playable.
  for (bool lostLink : {false, true}) {
    SCOPED_TRACE(lostLink ? "lost link" : "failed resume");
    const std::string before = Fen();
    Move("h2", "e2");
    if (lostLink) {
      // A lost link takes the move back without asking for a resume: the list is empty after this
      // one answer.
      FakeGameServer::Drop(server.Take());
    } else {
      FakeGameServer::Refuse(server.Take());
      FakeGameServer::Refuse(server.Take());
    }
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(Fen(), before);
    EXPECT_FALSE(c().Busy);
    EXPECT_TRUE(table.resumed.empty());
  }
  Move("h2", "e2");
  EXPECT_EQ(server.Actions(), std::vector<std::string>{"Game.AddMove"});
}

TEST_F(OnlineGame, TheOpponentsMoveSetsItsClockAndIsMadeAtOnce) {
  Move("h2", "e2");
  FakeGameServer::Succeed(server.Take(), R"({"timeUsed":2})");
  t.Settle();
  const int reply = Mv("h9", "g7");
  c().OnAddMove(
      Incoming("Game.OnAddMove", R"({"mv":)" + std::to_string(reply) + R"(,"timeUsed":7})"));
  // Read before Settle, because the server's total counts from the push and not from the end of
  // the animation.
  EXPECT_EQ(c().PlayerOf(1)->Timer->TotalTimeUsed, 7);
  t.Settle();
  EXPECT_EQ(c().TotalMoves(), 2);
  EXPECT_TRUE(t.BoardMatchesPosition());
  EXPECT_TRUE(server.calls.empty());
  EXPECT_TRUE(c().PlayerOf(0)->Timer->IsRunning());

  // An illegal move from the server changes nothing; a push without a key throws for the
  // router to log.
  c().OnAddMove(Incoming("Game.OnAddMove",
                         R"({"mv":)" + std::to_string(Mv("a0", "a5")) + R"(,"timeUsed":1})"));
  // From a0 to a5 the red rook would have to jump its own pawn on a3, so the move count stays at
  // 2.
  EXPECT_EQ(c().TotalMoves(), 2);
  EXPECT_ANY_THROW(c().OnAddMove(Incoming("Game.OnAddMove", R"({"mv":1})")));
}

TEST_F(OnlineGame, TheFinishEndsTheGameWithTheServersLists) {
  std::vector<EventArgs> ends;
  // The event is static and the listener writes to a local vector, so it has to be removed before
  // the test returns.
  const ListenerHandle h = CChess::EvtGameEnd.Register(
      [&](const ClientEvent&, const EventArgs& args) { ends.push_back(args); });
  c().OnFinish(Incoming("Game.OnFinish",
                        R"({"result":4,"scoreChange":[20,-20],"coinChange":[[120,100,20],[80]]})"));
  CChess::EvtGameEnd.Remove(h);
  EXPECT_EQ(c().State, GameState::End);
  EXPECT_EQ(c().Result, GameResult::GiveUp);
  EXPECT_EQ(c().WinSide, -1);
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_EQ(ends[0].size(), 2u);
  // any_cast needs the exact type and throws otherwise, so these casts also fix the types a
  // listener has to expect.
  EXPECT_EQ(std::any_cast<std::vector<int>>(ends[0][0]), (std::vector<int>{20, -20}));
  const auto coins = std::any_cast<std::vector<std::vector<int>>>(ends[0][1]);
  EXPECT_EQ(coins, (std::vector<std::vector<int>>{{120, 100, 20}, {80}}));
}

TEST_F(OnlineGame, TheRouterReachesEveryGameHandler) {
  RPCRouter router;
  router.Register("Game", c());
  for (const char* method : {"OnAddMove", "OnFinish", "OnRequestUndo", "OnRejectUndo", "OnUndo",
                             "OnRequestDraw", "OnRejectDraw", "RequestAIMove"})
    EXPECT_TRUE(router.Get(std::string("Game.") + method)) << method;
}

struct AiCase {
  const char* name;
  std::string fen;
  std::vector<int> moves;
  // The side asked for a move, 0 red and 1 black, which need not be the side to move.
  int side;
  // What the answer holds: an error, a move with a result, or a move marked "rep".
  enum { Error, Result, Rep } expect;
};

TEST_F(OnlineGame, RequestAIMoveAnswersWithoutTouchingThePosition) {
  const std::string start(engine::CChessPosition::START_FEN);
  // Black's king is mated: it has no move.
  const std::string mated = "3k5/4R4/3R5/9/9/9/9/9/9/4K4 b";
  // Red's rook checks a lone king to and fro; every other move lets black's rooks mate, so
  // the engine's best move is the check that repeats.
  const std::string checking = "4k4/8R/9/9/9/9/9/1r7/r8/3K5 w";
  // Four plies that lead back to the start: the rook checks on i9, the king steps to e8, the rook
  // checks on i8, the king returns to e9. After two rounds, i8-i9 would give the same check a
  // third time.
  const std::vector<int> oneRound = {Mv("i8", "i9"), Mv("e9", "e8"), Mv("i9", "i8"),
                                     Mv("e8", "e9")};
  std::vector<int> twoRounds = oneRound;
  twoRounds.insert(twoRounds.end(), oneRound.begin(), oneRound.end());
  // After whole rounds red is to move again, so asking black there is an error. In the mated
  // position it is black's turn, but the rook on d7 gives check and the one on e8 covers d8 and
  // e9.
  const AiCase cases[] = {
      {"the side to move", start, {}, 0, AiCase::Result},
      {"the side not to move", start, {}, 1, AiCase::Error},
      {"a side without a move", mated, {}, 1, AiCase::Error},
      {"a check repeated once", checking, oneRound, 0, AiCase::Result},
      {"a check repeated a third time", checking, twoRounds, 0, AiCase::Rep},
      {"the checked side asked", checking, twoRounds, 1, AiCase::Error},
  };
  for (const AiCase& k : cases) {
    SCOPED_TRACE(k.name);
    t.StartFen(GameMode::OnlinePvp, k.fen, k.moves);
    const std::string before = Fen();
    // Counted beside the FEN because a board can look the same with a longer history, as after
    // oneRound, and repetition depends on that history.
    const size_t plies = c().Pos.mvList.size();
    std::vector<RPCResp> answers;
    c().RequestAIMove(Incoming(
        "Game.RequestAIMove", R"({"side":)" + std::to_string(k.side) + R"(,"depth":2})", &answers));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Fen(), before);
    EXPECT_EQ(c().Pos.mvList.size(), plies);
    const RPCResp& a = answers[0];
    if (k.expect == AiCase::Error) {
      EXPECT_FALSE(a.Success());
      EXPECT_EQ(a.Error.value_or(""), LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE"));
      continue;
    }
    ASSERT_TRUE(a.Success());
    const int mv = a.Ret["mv"]->AsInt();
    EXPECT_TRUE(c().Pos.legalMove(mv));
    EXPECT_EQ(a.Ret["rep"]->OptBool(false), k.expect == AiCase::Rep);
    if (k.expect == AiCase::Result) {
      EXPECT_EQ(a.Ret["result"]->AsInt(), 0);
    } else {
      EXPECT_EQ(mv, Mv("i8", "i9"));
      EXPECT_TRUE(a.Ret["result"]->IsNone());
    }
  }
}

}  // namespace
}  // namespace xq::testing
