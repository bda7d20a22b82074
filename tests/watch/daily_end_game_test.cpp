// The daily endgame's model end to end: the client with its real modules over the desktop host
// against the stand-in game server in this process, which serves the day's puzzle and counts
// the tries.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/connection/network_module.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/tabledb/json_lite_db.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"
#include "watch/endgame/daily_end_game_over_dialog.h"
#include "watch/endgame/end_game_model.h"

namespace xq::testing {
namespace {

constexpr int kCoin = 10;
constexpr const char* kStart = "EndGame.StartGame";
constexpr const char* kSuccess = "EndGame.Success";

class DailyEndGameTest : public ::testing::Test {
 protected:
  // The events are static and outlive the test, while the listeners capture this. Left registered,
  // they would count into a destroyed fixture when the next test raises the events.
  ~DailyEndGameTest() override {
    EventManager::EndGame_GetEndInfoEvent.Remove(infoEvent_);
    EventManager::EndGame_OnStartGameEvent.Remove(startEvent_);
    EventManager::EndGame_OnRefreshInfoEvent.Remove(refreshEvent_);
  }

  // Starts a client against the fixture's server and returns it once it has connected. The modules
  // are installed before Start, as the client is built from them. The caller owns the client and
  // has to keep it while it uses references to its model.
  std::unique_ptr<ConnectionClient> Run() {
    auto run = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = clientData_.path().string(), .hostScript = ""});
    Client::InstallModuleAssembly(AddClientModules);
    run->Start(server_.url());
    // Listeners count only while the client exists; the login's open query comes later.
    infoEvent_ = EventManager::EndGame_GetEndInfoEvent.Register([this](auto&, auto&) { ++infos_; });
    startEvent_ =
        EventManager::EndGame_OnStartGameEvent.Register([this](auto&, auto&) { ++starts_; });
    refreshEvent_ =
        EventManager::EndGame_OnRefreshInfoEvent.Register([this](auto&, auto&) { ++refreshes_; });
    EXPECT_TRUE(run->StepUntil([&] { return run->connects() >= 1; })) << "no login";
    return run;
  }

  // Runs the request to its reply.
  static RPCResp Await(ConnectionClient& c, rt::Task<RPCResp> task) {
    std::optional<RPCResp> reply;
    // The task and the result are passed as parameters, not captured. Parameters live in the
    // coroutine's frame, whereas captures would belong to the lambda object, which is gone at the
    // end of this statement while the request is still waiting.
    rt::Spawn([](rt::Task<RPCResp> t, std::optional<RPCResp>& out) -> rt::Task<> {
      out = co_await std::move(t);
    }(std::move(task), reply));
    EXPECT_TRUE(c.StepUntil([&] { return reply.has_value(); })) << "no reply";
    // On a timeout the test is already marked as failed; callers still get a reply, one that
    // carries an error text, and need not deal with an empty optional.
    return reply.value_or(RPCResp(nullptr, std::string("no reply"), nullptr, nullptr));
  }

  static EndGameModel& Model(ConnectionClient& c) { return *c.client().EndGame; }

  static int64_t Coins(ConnectionClient& c) {
    const ItemInfoPtr coins = c.client().Bag->AcquireItemInfo(kCoin);
    // -1 tells a bag without the coin item from a balance of zero.
    return coins ? coins->Amount : -1;
  }

  static int Reports(ConnectionClient& c, const std::string& event) {
    // Waits for the host to finish its pending work before the journal is read, so that a report
    // just sent is counted too.
    c.host().WaitIdle();
    int count = 0;
    for (const JObjectPtr& entry : c.host().Journal())
      if (entry["call"]->OptString("") == "reportEvent" && entry["args"][0]->OptString("") == event)
        ++count;
    return count;
  }

  test::TempFolder serverData_{"xq-server"};
  test::TempFolder clientData_{"xq-client"};
  // Declared after serverData_, whose path it uses, and therefore destroyed before that folder is
  // removed.
  SeededServer server_{serverData_.path(), {kStart, kSuccess}};
  int infos_ = 0, starts_ = 0, refreshes_ = 0;
  ListenerHandle infoEvent_ = 0, startEvent_ = 0, refreshEvent_ = 0;
};

TEST_F(DailyEndGameTest, TheOpenQueryFillsTheDayAndTheServerCountsTriesAndTickets) {
  const auto c = Run();
  // A reference, not a copy: the checks further down read what later replies have written into the
  // model.
  EndGameVo& vo = Model(*c).vo();
  ASSERT_TRUE(c->StepUntil([&] { return infos_ > 0; })) << "no open query";
  // Waits a little longer after the first answer, so that a second open query would show up in the
  // count below.
  c->StepFor(0.2);
  EXPECT_EQ(infos_, 1);
  EXPECT_GT(vo.Day, 20260000);
  EXPECT_FALSE(vo.Chessboard.empty());
  EXPECT_FALSE(vo.MoveList.empty());
  EXPECT_EQ(vo.DailyTotal, 3);
  EXPECT_EQ(vo.DailyTimes, 0);
  const int day = vo.Day;

  EndGameProxy& proxy = Model(*c).proxy();
  // Three starts succeed, one before the solution, one before the failure and one after it. The
  // fourth is refused with the day's total of 3 used up, and it raises no start event, so starts_
  // stays at 3.
  ASSERT_TRUE(Await(*c, proxy.OnStartGame(day)).Success());
  const RPCResp solved = Await(*c, proxy.OnSuccess(day, 835000000));
  ASSERT_TRUE(solved.Success());
  // Compares the text of the parameters, so the order of the fields counts as well. The same time
  // value comes back later as SpendTime in the ranking.
  EXPECT_EQ(server_.Requests(kSuccess).back().params->ToString(),
            R"({"day":)" + std::to_string(day) + R"(,"time":835000000})");
  const EndGameSuccessResultInfo success(solved.Ret->AsObject());
  EXPECT_EQ(success.ToString(), "Rank: 1, Pct: 100, FirstToday: True");
  ASSERT_TRUE(Await(*c, proxy.OnStartGame(day)).Success());
  const RPCResp failed = Await(*c, proxy.OnFail(day));
  ASSERT_TRUE(failed.Success());
  EXPECT_EQ(EndGameFailResultInfo(failed.Ret->AsObject()).ToString(), "Pct: 100, PassCount: 0");
  ASSERT_TRUE(Await(*c, proxy.OnStartGame(day)).Success());
  EXPECT_FALSE(Await(*c, proxy.OnStartGame(day)).Success());
  EXPECT_EQ(starts_, 3);

  ASSERT_TRUE(Await(*c, proxy.OnBuyTimes()).Success());
  EXPECT_EQ(vo.DailyTotal, 6);
  // The server's total: the new player's coins, the day's first solution, three tries.
  EXPECT_EQ(Coins(*c), 10000 + 100 - 450);
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(Reports(*c, "每日残局_购买挑战"), 1);
  ASSERT_TRUE(Await(*c, proxy.OnQuery()).Success());
  // The query brings the server's own count: the refused start was not added to it. With a total
  // of 6 the next start is accepted again.
  EXPECT_EQ(vo.DailyTimes, 3);
  EXPECT_EQ(vo.PassCount, 1);
  EXPECT_TRUE(Await(*c, proxy.OnStartGame(day)).Success());

  ASSERT_TRUE(Await(*c, proxy.OnGetDayRank()).Success());
  ASSERT_TRUE(vo.TimeRankInfosList);
  ASSERT_EQ(vo.TimeRankInfosList->size(), 7u);
  // The front entry is the day just solved, where this player is the only one ranked. The last
  // entry is a day the player has not finished.
  const TimeRankPlayerInfo& mine = vo.TimeRankInfosList->front().myTimeRankInfo;
  EXPECT_EQ(mine.Rank, 1);
  EXPECT_EQ(mine.SpendTime, 835000000);
  EXPECT_TRUE(mine.Finish);
  EXPECT_EQ(mine.PlayerInfo.ID, c->client().Player->ID);
  ASSERT_EQ(vo.TimeRankInfosList->front().TimeRankPlayerInfoList.size(), 1u);
  EXPECT_FALSE(vo.TimeRankInfosList->back().myTimeRankInfo.Finish);
}

TEST_F(DailyEndGameTest, AVipMemberStartsBeyondTheDaysTries) {
  const auto c = Run();
  ASSERT_TRUE(c->StepUntil([&] { return infos_ > 0; }));
  const int day = Model(*c).vo().Day;
  bool vip = false;
  JObjectPtr claim = JObject::New();
  claim->Add("id", 1);
  c->network().Req("Business.BuyVipPay", claim, true,
                   [&vip](const RPCResp& resp) { vip = resp.Success(); });
  // The starts must wait for this reply, because membership is what lifts the limit.
  ASSERT_TRUE(c->StepUntil([&] { return vip; })) << "no VIP day";
  // Four starts are one more than the daily total of 3 at which an ordinary player is refused.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Await(*c, Model(*c).proxy().OnStartGame(day)).Success()) << i;
  EXPECT_EQ(starts_, 4);
}

// The count of the day's games is stored under the keys the online game panel shares; the
// device's zone is pinned to UTC+8 so that its date is known.
class DailyGameEndTest : public DailyEndGameTest {
 protected:
  std::unique_ptr<ConnectionClient> RunAt(int64_t unixSeconds) {
    auto c = Run();
    // The clock is moved only after the login is done. 1798700000 is 14:53:20 on 2026-12-31 in
    // UTC+8, which leaves hours before the date changes.
    c->world().SetUnixTime(unixSeconds);
    c->world().world().wallClock().SetUtcOffsetSeconds(8 * 3600);
    return c;
  }
};

TEST_F(DailyGameEndTest, EverySecondThirdGameOfTheDayAsksForTheInterstitial) {
  const auto c = RunAt(1798700000);
  EndGameModel& model = Model(*c);
  std::vector<bool> asked;
  for (int game = 0; game < 5; ++game) {
    // The log keeps growing over the games, so a request is recognised by the count rising during
    // this one call.
    const int before = c->CountLogs("[OnlineGameOver] => ShowInter");
    EXPECT_EQ(model.config().Counter().Get(), game);
    model.GameEnd(100, GameMode::DailyEndGame, game == 0 ? 0 : 1, 835000.0f,
                  EndGameFailResultInfo());
    asked.push_back(c->CountLogs("[OnlineGameOver] => ShowInter") > before);
  }
  // The request comes when 1 or 4 games were counted before, that is at the second and the fifth
  // game, three games apart.
  EXPECT_EQ(asked, (std::vector<bool>{false, true, false, false, true}));
  EXPECT_EQ(PlayerPrefsAES::GetInt("ShowAdTimes", 0), 5);
  // Only the first game was passed with winning side 0, and only that one is reported as a
  // success.
  EXPECT_EQ(Reports(*c, "每日残局_挑战成功"), 1);

  // GameEnd has opened the dialog, and its fields hold the values of the last of the five calls,
  // hence winning side 1.
  ASSERT_TRUE(DailyEndGameOverDialog::Ins);
  const DailyEndGameOverDialog& dialog = *DailyEndGameOverDialog::Ins;
  EXPECT_EQ(dialog.reward, 100);
  EXPECT_EQ(dialog.gameMode, GameMode::DailyEndGame);
  EXPECT_EQ(dialog.winSide, 1);
  EXPECT_FLOAT_EQ(dialog.passTimeStamp, 835000.0f);
  EXPECT_TRUE(std::holds_alternative<EndGameFailResultInfo>(dialog.resultInfo));
}

TEST_F(DailyGameEndTest, AGameOnNewYearsDayCountsFromZero) {
  // 2026-12-31 23:00 in UTC+8 with two games counted, then a game at 2027-01-01 00:30.
  const auto c = RunAt(1798729200);
  PlayerPrefsAES::SetLong("timeStamp", 1798729200);
  // A stored count of 1 is the very one at which the next game would ask for the interstitial, so
  // the absence of a request shows that the count was reset.
  PlayerPrefsAES::SetInt("ShowAdTimes", 1);
  EndGameModel& model = Model(*c);
  // Comes after the stored values are written and before the clock moves, so the model takes up
  // the old day's count.
  model.config().InitConfig(JsonLiteDB());
  // Ninety minutes later it is the next day in UTC+8, but still 16:30 on December 31 in UTC. The
  // date change is seen only because the device's offset is used.
  c->world().SetUnixTime(1798734600);
  const int before = c->CountLogs("[OnlineGameOver] => ShowInter");
  model.GameEnd(20, GameMode::DailyEndGame, 1, 1000.0f, EndGameFailResultInfo());
  EXPECT_EQ(c->CountLogs("[OnlineGameOver] => ShowInter"), before);
  // The 1 is not the old value left alone: the count went back to 0 and this game was added.
  // Without the reset it would be 2. The new time stamp confirms that the game was stored.
  EXPECT_EQ(PlayerPrefsAES::GetInt("ShowAdTimes", 0), 1);
  EXPECT_EQ(PlayerPrefsAES::GetLong("timeStamp", 0), 1798734600);
}

}  // namespace
}  // namespace xq::testing
