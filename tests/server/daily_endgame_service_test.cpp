// The daily puzzle over the WebSocket port with a set wall clock: tries, tickets, solutions
// and their reward, the rankings and likes, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/server/item_fixture.h"

namespace xq::test {
namespace {

// Plays the daily puzzle through real client calls against a server whose wall clock is now_, so a
// test changes the day by storing a new time. A Session logs in, asks the day with EndGame.Query,
// opens an attempt with EndGame.StartGame and closes it with EndGame.Success or EndGame.Fail; a
// close without an open attempt is refused. Results are read from the answers, from later queries
// and rankings, and from the coins in the bag.
constexpr int kCoin = 10;
constexpr int64_t kDay = 86400;
// 2027-01-15 12:00 in UTC+8.
constexpr int64_t kNoon = 1'800'000'000 - (1'800'000'000 + 8 * 3600) % kDay + 12 * 3600;

class DailyEndGameServiceTest : public ItemFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which brings up the server these tests log in to; a later
    // assignment would leave that server on another clock.
    wallClock_ = [this] { return now_.load(); };
    ItemFixture::SetUp();
  }

  // "day" of today's puzzle as the query gives it.
  static std::string Today(WsTestClient& client) {
    // The number, such as 20270115, becomes text because the helpers below paste it into JSON.
    return std::to_string(Call(client, "EndGame.Query")["P"]["day"]->AsLong());
  }
  static std::string DayParam(const std::string& day) { return R"({"day":)" + day + "}"; }
  static std::string Solved(const std::string& day, int64_t ticks) {
    return R"({"day":)" + day + R"(,"time":)" + std::to_string(ticks) + "}";
  }

  void SetVip(int64_t player, int64_t until) {
    // The server goes down before its data file is written, and the inner scope closes this
    // connection before the restart. Sessions opened earlier lose their server, so a caller logs
    // in again.
    server_.reset();
    {
      server::Database db(folder_.path() / "xqserver.db", server::ServerMigrations());
      db.Prepare(
            "INSERT INTO player_business (player_id, vip_until) VALUES (?1, ?2) "
            "ON CONFLICT (player_id) DO UPDATE SET vip_until = excluded.vip_until")
          .Bind(1, player)
          .Bind(2, until)
          .Run();
    }
    StartServer(settings_);
  }

  // Atomic because the running server may read the clock on its own threads while a test moves it.
  std::atomic<int64_t> now_{kNoon};
};

TEST_F(DailyEndGameServiceTest, TheDayGivesOnePuzzleThreeTriesAndBoughtOnes) {
  Session s = Login("tries");
  const JObjectPtr query = Call(*s.client, "EndGame.Query");
  EXPECT_EQ(query["P"]["day"]->AsLong(), 20270115);
  const JObjectPtr board = JObject::Parse(query["P"]["chessboard"]->AsString());
  EXPECT_FALSE(board["FEN"]->AsString().empty());
  EXPECT_TRUE(board["moveList"]->IsArray());
  // The puzzle belongs to the day and not to the player: a second account gets the same board
  // text.
  EXPECT_EQ(Call(*Login("other").client, "EndGame.Query")["P"]["chessboard"]->AsString(),
            query["P"]["chessboard"]->AsString());

  const std::string day = DayParam("20270115");
  // No attempt is closed between these starts, so it is the start that uses up a try, not the
  // result.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Error(Call(*s.client, "EndGame.StartGame", day)), "");
  EXPECT_EQ(Error(Call(*s.client, "EndGame.StartGame", day)), "挑战次数不足");
  const JObjectPtr bought = Call(*s.client, "EndGame.BuyTicket");
  // A ticket adds three tries, 3 to 6. The 9550 coins fit a start of 10000 less a price of 450;
  // RefusalsChangeNothing shows that 449 are too few.
  EXPECT_EQ(bought["P"]->ToString(), R"({"dailyTotal":6,"coin":9550})");
  EXPECT_EQ(Error(Call(*s.client, "EndGame.StartGame", day)), "");
  const JTokenPtr after = Call(*s.client, "EndGame.Query")["P"];
  EXPECT_EQ(after["dailyTotal"]->AsInt(), 6);
  // Three free starts and the one after the ticket make 4, the refused start not counting.
  // joinCount counts players, so four starts by one player are 1, and the other account, which
  // just looked, adds none.
  EXPECT_EQ(after["dailyTimes"]->AsInt(), 4);
  EXPECT_EQ(after["joinCount"]->AsInt(), 1);
  EXPECT_EQ(after["passCount"]->AsInt(), 0);

  // Midnight in UTC+8 begins a new day with another puzzle and fresh tries.
  now_ = kNoon + 12 * 3600;
  // Noon plus twelve hours is exactly 00:00, so the first second already belongs to the new day.
  // The bought tries are gone with the old one: the total is 3, not 6.
  const JTokenPtr next = Call(*s.client, "EndGame.Query")["P"];
  EXPECT_EQ(next["day"]->AsLong(), 20270116);
  EXPECT_NE(next["chessboard"]->AsString(), query["P"]["chessboard"]->AsString());
  EXPECT_EQ(next["dailyTotal"]->AsInt(), 3);
  EXPECT_EQ(next["dailyTimes"]->AsInt(), 0);
}

TEST_F(DailyEndGameServiceTest, AVipMemberStartsWithoutTries) {
  // The first login creates the player whose id SetVip needs; the second one is required because
  // SetVip restarts the server.
  const int64_t player = Login("vip").id;
  SetVip(player, kNoon + 3600);
  Session s = Login("vip");
  const std::string day = DayParam(Today(*s.client));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Error(Call(*s.client, "EndGame.StartGame", day)), "");
  // Once the membership ran out the used tries count again.
  now_ = kNoon + 3600;
  // The clock equals vip_until here, so the membership is over at that very second. The five
  // starts made under it were counted, and 5 is past the free 3.
  EXPECT_EQ(Error(Call(*s.client, "EndGame.StartGame", day)), "挑战次数不足");
}

TEST_F(DailyEndGameServiceTest, SolutionsKeepTheBestTimeRankThePlayersAndPayOnce) {
  Session a = Login("alice");
  Session b = Login("bob");
  const std::string today = Today(*a.client);
  ASSERT_EQ(Error(Call(*a.client, "EndGame.StartGame", DayParam(today))), "");
  // Nobody has solved the puzzle yet, so the start has no fastest player to name and answers with
  // an empty object.
  EXPECT_EQ(Call(*a.client, "EndGame.StartGame", DayParam(today))["P"]->ToString(), "{}");
  const JObjectPtr first = Call(*a.client, "EndGame.Success", Solved(today, 835000000));
  EXPECT_EQ(first["P"]->ToString(), R"({"rank":1,"passRate":100,"firstToday":true})");
  // The first success closed its attempt; a further solution needs a start of its own.
  ASSERT_EQ(Error(Call(*a.client, "EndGame.StartGame", DayParam(today))), "");
  const JObjectPtr slower = Call(*a.client, "EndGame.Success", Solved(today, 900000000));
  // 900000000 is slower than the stored 835000000. The best time stays, as bob's start shows
  // below.
  EXPECT_EQ(slower["P"]->ToString(), R"({"rank":1,"passRate":100,"firstToday":false})");

  const JObjectPtr named = Call(*b.client, "EndGame.StartGame", DayParam(today));
  EXPECT_EQ(named["P"]["nickname"]->AsString(), a.login["name"]->AsString());
  EXPECT_EQ(named["P"]["fastTime"]->AsLong(), 835000000);
  // Two players have joined and one has solved it, hence 50 percent.
  EXPECT_EQ(Call(*b.client, "EndGame.Fail", DayParam(today))["P"]->ToString(),
            R"({"passRate":50,"friendPass":0})");
  ASSERT_EQ(Error(Call(*b.client, "EndGame.StartGame", DayParam(today))), "");
  EXPECT_EQ(Call(*b.client, "EndGame.Success", Solved(today, 800000000))["P"]["rank"]->AsInt(), 1);

  const JObjectPtr rank = Call(*a.client, "EndGame.GetDayRank");
  // Seven days come back with today first, days without a solution included.
  ASSERT_EQ(rank["P"]->AsArray()->Count(), 7);
  const JTokenPtr day = rank["P"][0];
  // Here the day is the Unix time of its midnight in UTC+8, 1799942400, not the 20270115 form of
  // EndGame.Query.
  EXPECT_EQ(day["day"]->AsLong(), kNoon - 12 * 3600);
  // Ranks count from 1: alice's 835000000 stands behind bob's 800000000.
  EXPECT_EQ(day["my"]->ToString(), R"({"index":2,"time":835000000,"finish":true})");
  ASSERT_EQ(day["list"]->AsArray()->Count(), 2);
  EXPECT_EQ(day["list"][0]["id"]->AsLong(), b.id);
  EXPECT_EQ(day["list"][1]["time"]->AsLong(), 835000000);
  const JTokenPtr yesterday = rank["P"][1];
  EXPECT_EQ(yesterday["day"]->AsLong(), kNoon - 36 * 3600);
  EXPECT_EQ(yesterday["my"]->ToString(), "{}");
  // Each paid once, on the day's first solution.
  EXPECT_EQ(BagAmount("alice", kCoin), 10100);
  EXPECT_EQ(BagAmount("bob", kCoin), 10100);
}

TEST_F(DailyEndGameServiceTest, TheTotalRankingGoesByTheLongestRunAndLikesOnceADay) {
  Session a = Login("runner");
  Session b = Login("sprinter");
  // An ASSERT inside the lambda leaves the lambda alone; the failure is recorded, but the test
  // body goes on.
  const auto solve = [this](Session& s) {
    const std::string today = Today(*s.client);
    ASSERT_EQ(Error(Call(*s.client, "EndGame.StartGame", DayParam(today))), "");
    ASSERT_EQ(Error(Call(*s.client, "EndGame.Success", Solved(today, 10000000))), "");
  };
  solve(a);
  solve(b);
  now_ = kNoon + kDay;
  // The runner now has two days in a row, the sprinter still one.
  solve(a);
  const std::string like = R"({"id":)" + std::to_string(a.id) + "}";
  // The answer is the liked player's new count.
  EXPECT_EQ(Call(*b.client, "EndGame.Like", like)["P"]->AsInt(), 1);
  EXPECT_EQ(Error(Call(*b.client, "EndGame.Like", like)), "今天已经点过赞了");
  EXPECT_EQ(Error(Call(*b.client, "EndGame.Like", R"({"id":999999})")), "玩家不存在");

  const JTokenPtr total = Call(*b.client, "EndGame.GetTotalRank")["P"];
  EXPECT_EQ(total["me"]->ToString(), R"({"index":2,"maxEndGameWin":1,"endGameLike":0})");
  const JTokenPtr top = total["list"][0];
  EXPECT_EQ(top["id"]->AsLong(), a.id);
  EXPECT_EQ(top["maxEndGameWin"]->AsInt(), 2);
  EXPECT_EQ(top["endGameLike"]->AsInt(), 1);
  EXPECT_TRUE(top["liked"]->AsBool());

  // A new day: the like may be given again.
  now_ = kNoon + 2 * kDay;
  // The flag concerns today's like, while the count is kept: the next like makes it 2.
  EXPECT_FALSE(Call(*b.client, "EndGame.GetTotalRank")["P"]["list"][0]["liked"]->AsBool());
  EXPECT_EQ(Call(*b.client, "EndGame.Like", like)["P"]->AsInt(), 2);
}

TEST_F(DailyEndGameServiceTest, RefusalsChangeNothing) {
  const int64_t player = Login("refused").id;
  // One coin short of the price, so that BuyTicket fails on the amount.
  Seed(player, {{kCoin, 449}});
  Session s = Login("refused");
  const std::string today = Today(*s.client);
  const std::string yesterday = "20270114";
  struct Case {
    const char* action;
    std::string params;
    const char* error;
  };
  const Case refusals[] = {
      {"EndGame.Success", Solved(today, 835000000), "没有进行中的挑战"},
      {"EndGame.Fail", DayParam(today), "没有进行中的挑战"},
      {"EndGame.StartGame", DayParam(yesterday), "不是今天的残局"},
      {"EndGame.StartGame", R"({"day":"x"})", "参数错误: day"},
      {"EndGame.BuyTicket", "{}", "道具不足"},
  };
  // The whole answer is kept as text, so a refused call that used a try or changed a count would
  // show in the comparison after the loop.
  const std::string before = Call(*s.client, "EndGame.Query")["P"]->ToString();
  for (const Case& c : refusals) {
    SCOPED_TRACE(std::string(c.action) + " " + c.params);
    EXPECT_EQ(Error(Call(*s.client, c.action, c.params)), c.error);
  }
  EXPECT_EQ(Call(*s.client, "EndGame.Query")["P"]->ToString(), before);

  // With an attempt under way, a solution must name today and a time within the day.
  ASSERT_EQ(Error(Call(*s.client, "EndGame.StartGame", DayParam(today))), "");
  EXPECT_EQ(Error(Call(*s.client, "EndGame.Success", Solved(yesterday, 835000000))),
            "不是今天的残局");
  EXPECT_EQ(Error(Call(*s.client, "EndGame.Success", Solved(today, 0))), "参数错误: time");
  // Neither refused solution was recorded as a pass.
  EXPECT_EQ(Call(*s.client, "EndGame.Query")["P"]["passCount"]->AsInt(), 0);
  EXPECT_EQ(BagAmount("refused", kCoin), 449);
}

}  // namespace
}  // namespace xq::test
