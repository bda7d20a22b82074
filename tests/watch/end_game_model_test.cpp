/*
 * Runs the endgame model's requests against a scripted sender and checks what each reply leaves in
 * the model and which events it raises. A test sets the reply in the fixture, starts a proxy task
 * with Run, and then reads the model's vo() and the event counters. The sender records the request
 * and answers at once, so no server or network takes part. Replies that are refused or malformed
 * are checked as closely as good ones, since the kept or cleared state differs from one request to
 * the next.
 */
#include "watch/endgame/end_game_model.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/rpc/rpc_req.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jtoken.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

// The model with its requests answered with `result` (or refused) and kept in `sent`.
class EndGameRequests : public ::testing::Test {
 protected:
  EndGameRequests() {
    // Events reach their listeners only while a client exists.
    Client::InstallModuleAssembly([](Client&) {});
    Client::Create()->Init(nullptr);
    // The reply is given inside the send call itself. The fields ok, scalar and result are read at
    // that moment, so a test must set them before it calls Run.
    BaseProxy::InstallSender(
        [this](const std::string& action, JObjectPtr param, bool, OnRPCResp onDone) {
          sent.push_back(action + " " + param->ToString());
          auto req = std::make_shared<RPCReq>(1, action, param);
          onDone(ok ? RPCResp(req, std::nullopt, scalar ? scalar : JToken::Parse(result), nullptr)
                    : RPCResp(req, std::string("refused"), nullptr, nullptr));
        });
    started = EventManager::EndGame_OnStartGameEvent.Register([this](auto&, auto&) { ++starts; });
    refreshed =
        EventManager::EndGame_OnRefreshInfoEvent.Register([this](auto&, auto&) { ++refreshes; });
    informed = EventManager::EndGame_GetEndInfoEvent.Register([this](auto&, auto&) { ++infos; });
  }
  // The sender and the listeners capture this fixture, and they are registered outside it. They
  // are taken out here so that no later request or event calls into a destroyed object.
  ~EndGameRequests() override {
    BaseProxy::InstallSender(nullptr);
    EventManager::EndGame_OnStartGameEvent.Remove(started);
    EventManager::EndGame_OnRefreshInfoEvent.Remove(refreshed);
    EventManager::EndGame_GetEndInfoEvent.Remove(informed);
  }

  // Spawning only starts the task; stepping the world lets it run on to its end, so the checks
  // after Run see its results.
  template <class T>
  void Run(rt::Task<T> task) {
    rt::Spawn(std::move(task));
    world.Step(2);
  }

  test::InstalledTestKeys keys;
  rt::test::World world{{.assets = XQ_PACKAGED_ASSETS}};
  EndGameModel model;
  std::vector<std::string> sent;
  // When false, the sender answers with the error "refused" and ignores both result and scalar.
  bool ok = true;
  std::string result = "null";
  JTokenPtr scalar;  // a reply that is a bare value, which the text reader does not give
  // How often each event was raised since the test began; the counters are not reset between runs.
  int starts = 0, refreshes = 0, infos = 0;
  ListenerHandle started = 0, refreshed = 0, informed = 0;
};

TEST_F(EndGameRequests, AStartedDayKeepsTheFastestSolverAndRaisesTheStartEvent) {
  result = R"({"nickname":"棋手甲","fastTime":123456789})";
  Run(model.proxy().OnStartGame(7));
  EXPECT_EQ(sent, std::vector<std::string>{R"(EndGame.StartGame {"day":7})"});
  EXPECT_EQ(model.vo().NickName, "棋手甲");
  EXPECT_EQ(model.vo().FastTime, 123456789);
  EXPECT_EQ(starts, 1);

  // Without a fastest solver yet, and refused: nothing is raised then.
  result = "{}";
  Run(model.proxy().OnStartGame(7));
  // An absent name or time overwrites the earlier values with "" and 0, so the solver from the
  // previous reply does not linger.
  EXPECT_EQ(model.vo().NickName, "");
  EXPECT_EQ(model.vo().FastTime, 0);
  ok = false;
  Run(model.proxy().OnStartGame(7));
  // The two accepted starts, the one with the empty reply included, raised the event; the refused
  // one did not.
  EXPECT_EQ(starts, 2);
}

TEST_F(EndGameRequests, BoughtTriesRaiseTheDaysTotalAndARefusalChangesNothing) {
  model.vo().DailyTotal = 3;
  ok = false;
  Run(model.proxy().OnBuyTimes());
  EXPECT_EQ(model.vo().DailyTotal, 3);
  EXPECT_EQ(refreshes, 0);
  ok = true;
  result = R"({"dailyTotal":6,"coin":550})";
  Run(model.proxy().OnBuyTimes());
  EXPECT_EQ(sent.back(), "EndGame.BuyTicket {}");
  // The total is taken from the reply and not added to the old one: 3 becomes 6, not 9.
  EXPECT_EQ(model.vo().DailyTotal, 6);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(EndGameRequests, TheDaysQueryFillsThePuzzleAndABadReplyKeepsTheOldDay) {
  // The chessboard is a text that itself holds JSON, hence the escaped quotes. It is parsed a
  // second time, and its FEN and move list end up in separate fields.
  result = R"({"day":20260101,"chessboard":"{\"FEN\":\"4k4/9/9/9/9/9/9/9/9/R3K4 w\",)"
           R"(\"moveList\":[{\"v\":\"09-08\"}]}","dailyTotal":3,"dailyTimes":1,)"
           R"("joinCount":8,"passCount":2,"local":"广东","localPass":1})";
  Run(model.proxy().OnQuery());
  EXPECT_EQ(sent, std::vector<std::string>{"EndGame.Query {}"});
  EXPECT_EQ(model.vo().Day, 20260101);
  EXPECT_EQ(model.vo().Chessboard, "4k4/9/9/9/9/9/9/9/9/R3K4 w");
  // "09-08" runs from square 51 + 16 * 9 = 195 to 51 + 16 * 8 = 179, and 195 + 256 * 179 = 46019:
  // the rook in the corner moves up one row.
  EXPECT_EQ(model.vo().MoveList, std::vector<int>{46019});
  EXPECT_EQ(model.vo().DailyTotal - model.vo().DailyTimes, 2);
  EXPECT_EQ(model.vo().JoinCount, 8);
  EXPECT_EQ(model.vo().Location, "广东");
  EXPECT_EQ(infos, 1);

  // No line is an empty line, never none.
  result = R"({"day":20260102,"chessboard":"{\"FEN\":\"4k4/9/9/9/9/9/9/9/9/R3K4 w\"}",)"
           R"("dailyTotal":3,"dailyTimes":0,"joinCount":0,"passCount":0,"localPass":0})";
  Run(model.proxy().OnQuery());
  EXPECT_EQ(model.vo().Day, 20260102);
  EXPECT_TRUE(model.vo().MoveList.empty());
  EXPECT_EQ(model.vo().Location, "");
  EXPECT_EQ(infos, 2);

  // The first reply has a chessboard that is a list, the second has no joinCount and an empty
  // chessboard, and the third has a move of three parts. Each carries day 7, so a day written
  // before the whole reply was accepted would show in the check below.
  for (const char* bad :
       {R"({"day":7,"chessboard":"[1]","dailyTotal":3,"dailyTimes":0,"joinCount":0,)"
        R"("passCount":0,"localPass":0})",
        R"({"day":7,"chessboard":"{}","dailyTotal":3,"dailyTimes":0,"passCount":0,"localPass":0})",
        R"({"day":7,"chessboard":"{\"moveList\":[{\"v\":\"1-2-3\"}]}","dailyTotal":3,)"
        R"("dailyTimes":0,"joinCount":0,"passCount":0,"localPass":0})"}) {
    SCOPED_TRACE(bad);
    result = bad;
    Run(model.proxy().OnQuery());
    EXPECT_EQ(model.vo().Day, 20260102);
    EXPECT_EQ(infos, 2);
  }
}

TEST_F(EndGameRequests, AFailedDayRankingLeavesNoneAndFiresNothing) {
  int ranked = 0;
  // A true argument counts 1 and a false one 100, so a sum of 1 proves a single event for a
  // success and none for a failure.
  const ListenerHandle dayRank = EventManager::EndGame_OnGetDayRankEvent.Register(
      [&](auto&, const EventArgs& args) { ranked += std::any_cast<bool>(args.at(0)) ? 1 : 100; });
  result = R"([{"day":1798646400,"my":{},"list":[{"id":9,"name":"甲","index":1,"time":5}]},)"
           R"({"day":1798560000,"my":{"index":3,"time":835000000,"finish":true}}])";
  Run(model.proxy().OnGetDayRank());
  ASSERT_TRUE(model.vo().TimeRankInfosList);
  ASSERT_EQ(model.vo().TimeRankInfosList->size(), 2u);
  const TimeRankInfo& today = model.vo().TimeRankInfosList->at(0);
  EXPECT_EQ(today.Date, 1798646400);
  // An empty "my" gives rank 0, time 0 and not finished, which stands for a player without a
  // result that day.
  EXPECT_EQ(today.myTimeRankInfo.Rank, 0);
  EXPECT_EQ(today.myTimeRankInfo.SpendTime, 0);
  EXPECT_FALSE(today.myTimeRankInfo.Finish);
  ASSERT_EQ(today.TimeRankPlayerInfoList.size(), 1u);
  EXPECT_EQ(today.TimeRankPlayerInfoList[0].PlayerInfo.Name, "甲");
  // The second day has no "list" at all and still gets an entry, with no players in it.
  EXPECT_TRUE(model.vo().TimeRankInfosList->at(1).TimeRankPlayerInfoList.empty());
  EXPECT_EQ(ranked, 1);

  // A refusal, and a row without its required "time", both leave none.
  ok = false;
  Run(model.proxy().OnGetDayRank());
  EXPECT_FALSE(model.vo().TimeRankInfosList);
  ok = true;
  result = R"([{"day":1,"my":{},"list":[{"id":9,"index":1}]}])";
  Run(model.proxy().OnGetDayRank());
  EXPECT_FALSE(model.vo().TimeRankInfosList);
  EXPECT_EQ(ranked, 1);
  // The listener refers to the local counter, so it must be gone before that counter is.
  EventManager::EndGame_OnGetDayRankEvent.Remove(dayRank);
}

TEST_F(EndGameRequests, ALikeSetsTheCountOfTheFirstRowOfThatPlayer) {
  // Player 5 appears twice, to show which row a like reaches. The second and third rows leave out
  // "endGameLike", which reads as 0.
  result = R"({"me":{"index":0,"maxEndGameWin":0},"list":[)"
           R"({"id":5,"index":1,"maxEndGameWin":4,"endGameLike":2,"liked":true},)"
           R"({"id":6,"index":2,"maxEndGameWin":3},{"id":5,"index":3,"maxEndGameWin":1}]})";
  Run(model.proxy().OnGetTotalRank());
  ASSERT_TRUE(model.vo().me);
  ASSERT_EQ(model.vo().TotalRankInfosList.size(), 3u);
  EXPECT_TRUE(model.vo().TotalRankInfosList[0].Liked);
  EXPECT_EQ(model.vo().TotalRankInfosList[1].Likes, 0);

  PlayerInfo player;
  player.ID = 5;
  // The reply to a like is the bare new count, which replaces the old one: 2 becomes 7, not 9.
  scalar = JToken::Create(7);
  Run(model.proxy().OnLike(player));
  EXPECT_EQ(sent.back(), R"(EndGame.Like {"id":5})");
  EXPECT_EQ(model.vo().TotalRankInfosList[0].Likes, 7);
  EXPECT_EQ(model.vo().TotalRankInfosList[2].Likes, 0);
  // Player 8 is in no row, so the count in the reply has no place to go and the list stays as it
  // was.
  player.ID = 8;
  Run(model.proxy().OnLike(player));
  EXPECT_EQ(model.vo().TotalRankInfosList[1].Likes, 0);

  scalar = nullptr;
  ok = false;
  Run(model.proxy().OnGetTotalRank());
  // A refused total ranking drops the player's own entry but keeps the rows already loaded, unlike
  // the day ranking, whose list is cleared.
  EXPECT_FALSE(model.vo().me);
  EXPECT_EQ(model.vo().TotalRankInfosList.size(), 3u);
}

}  // namespace
}  // namespace xq
