#include "watch/endgame/end_game_model.h"

#include <gtest/gtest.h>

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
    BaseProxy::InstallSender(
        [this](const std::string& action, JObjectPtr param, bool, OnRPCResp onDone) {
          sent.push_back(action + " " + param->ToString());
          auto req = std::make_shared<RPCReq>(1, action, param);
          onDone(ok ? RPCResp(req, std::nullopt, JToken::Parse(result), nullptr)
                    : RPCResp(req, std::string("refused"), nullptr, nullptr));
        });
    started = EventManager::EndGame_OnStartGameEvent.Register([this](auto&, auto&) { ++starts; });
    refreshed =
        EventManager::EndGame_OnRefreshInfoEvent.Register([this](auto&, auto&) { ++refreshes; });
  }
  ~EndGameRequests() override {
    BaseProxy::InstallSender(nullptr);
    EventManager::EndGame_OnStartGameEvent.Remove(started);
    EventManager::EndGame_OnRefreshInfoEvent.Remove(refreshed);
  }

  template <class T>
  void Run(rt::Task<T> task) {
    rt::Spawn(std::move(task));
    world.Step(2);
  }

  test::InstalledTestKeys keys;
  rt::test::World world{{.assets = XQ_PACKAGED_ASSETS}};
  EndGameModel model;
  std::vector<std::string> sent;
  bool ok = true;
  std::string result = "null";
  int starts = 0, refreshes = 0;
  ListenerHandle started = 0, refreshed = 0;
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
  EXPECT_EQ(model.vo().NickName, "");
  EXPECT_EQ(model.vo().FastTime, 0);
  ok = false;
  Run(model.proxy().OnStartGame(7));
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
  EXPECT_EQ(model.vo().DailyTotal, 6);
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace xq
