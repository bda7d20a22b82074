// The local player's items and data end to end: the client with its real modules over the
// desktop host against the stand-in game server in this process, whose store the test seeds.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "core/native/native_module.h"
#include "core/player/bag_module.h"
#include "core/player/item_module.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "core/player/skin_module.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"
#include "server/net/services.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::testing {
namespace {

// Item ids as the server's store and the catalogue know them.
constexpr int kCoin = 10, kBamboo = 11, kUndo = 12, kTip = 13;
constexpr const char* kDialog = "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)";
constexpr const char* kTipView = "TipCanvas/ModTip/CommonTip(Clone)";

// Each test owns a server folder and a client folder that outlast a single run. Starting the
// client again on them shows what was really stored, as opposed to what was only held in memory.
class PlayerOnlineTest : public ::testing::Test {
 protected:
  // A run of the client on the test's client folder, logged in; `beforeStart` runs once the
  // client's world exists (its preferences can be set).
  std::unique_ptr<ConnectionClient> Run(const std::function<void()>& beforeStart = nullptr) {
    auto run = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = clientData.path().string(), .hostScript = ""});
    Client::InstallModuleAssembly(AddClientModules);
    // Has to come before Start, because the login already reads the preferences set here.
    if (beforeStart) beforeStart();
    run->Start(Server().url());
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // return type does not allow.
    EXPECT_TRUE(run->StepUntil([&] { return run->connects() >= 1; })) << "no login";
    return run;
  }

  // A first run makes the player; the store gets the items; the client runs again.
  std::unique_ptr<ConnectionClient> RunSeeded(const std::vector<SeededServer::Held>& items) {
    {
      // The inner scope ends the first run before the store is changed, so the items reach the
      // client through the next login.
      const auto first = Run();
      playerId = first->client().Player->ID;
    }
    Server().Seed(playerId, items);
    return Run();
  }

  SeededServer& Server(SeededServer::Prepare prepare = nullptr) {
    // The server is made by the first call and kept for the whole test, so `prepare` has an effect
    // only then. A test that needs one must call Server before Run, which makes the server without
    // it.
    if (!server_) {
      server_ = std::make_unique<SeededServer>(
          serverData.path(),
          std::vector<std::string>{"User.MergeLocalItem", "User.UploadLocal", "User.UploadEndGame",
                                   "COrder.GetPayOrderResult"},
          std::move(prepare));
    }
    return *server_;
  }

  // Steps until `done` is set.
  template <class T>
  static bool Await(ConnectionClient& c, const std::optional<T>& done) {
    // Callbacks arrive while the client is stepped, so a test waits here before it reads what they
    // set.
    return c.StepUntil([&] { return done.has_value(); });
  }

  // How many requests of the action the server logged.
  static int ServerLogged(ConnectionClient& c, const std::string& action) {
    int count = 0;
    // The server runs in this process and its lines land in the client's world log. The space
    // after the action keeps a longer name with the same beginning from being counted.
    for (const rt::LogLine& line : c.world().Logs()) {
      if (line.text.find("[xqserver]") != std::string::npos &&
          line.text.find("<< " + action + " ") != std::string::npos)
        ++count;
    }
    return count;
  }

  static int Amount(ConnectionClient& c, int item) {
    // Looks the record up without making one, so -1 tells "no record" from a record holding 0.
    const ItemInfoPtr record = (*c.client().Bag)[item];
    return record ? record->Amount : -1;
  }

  // A raw connection logged in as the client's player.
  std::unique_ptr<test::WsTestClient> SamePlayer(ConnectionClient& c) {
    auto raw = std::make_unique<test::WsTestClient>(Server().port());
    const JObjectPtr params = JObject::New();
    // The same device id makes the server answer with the same player; the check below confirms
    // it. Tests use this to send requests the client itself would hold back.
    params->Add("udid", c.client().Native->GetDeviceID());
    const JObjectPtr answer = raw->Call("User.Online", params);
    EXPECT_EQ(answer["P"]["id"]->OptLong(0), c.client().Player->ID);
    return raw;
  }

  // The folders are declared before the server, so they are destroyed after it and its files still
  // exist while it shuts down.
  test::TempFolder serverData{"xq-server"};
  test::TempFolder clientData{"xq-client"};
  int64_t playerId = 0;

 private:
  std::unique_ptr<SeededServer> server_;
};

TEST_F(PlayerOnlineTest, ACardUseSetsTheRecordAndTheStoreAndTooFewSendNothing) {
  {
    const auto c = RunSeeded({{kTip, 3}, {kUndo, 1}});
    const ItemInfoPtr tips = (*c->client().Bag)[kTip];
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->Amount, 3);
    std::optional<bool> used;
    tips->Use(1, {}, [&](bool ok) { used = ok; });
    ASSERT_TRUE(Await(*c, used));
    EXPECT_TRUE(*used);
    EXPECT_EQ(tips->Amount, 2);

    std::optional<bool> tooFew;
    (*c->client().Bag)[kUndo]->Use(2, {}, [&](bool ok) { tooFew = ok; });
    // Read without waiting: two are wanted, one is owned, and the refusal comes from the client
    // itself.
    EXPECT_EQ(tooFew, false);
    // Gives a request sent by mistake time to reach the log; without it the count of 0 would prove
    // little.
    c->StepFor(0.2);
    EXPECT_EQ(ServerLogged(*c, "Item.UseUndo"), 0);
    EXPECT_EQ(ServerLogged(*c, "Item.UseTipCard"), 1);

    const auto raw = SamePlayer(*c);
    // Goes round the client's own count: two tip cards are left and five are asked for, so here it
    // is the server that refuses.
    const JObjectPtr refused = raw->Call("Item.UseTipCard", JObject::Parse(R"({"amount":5})"));
    EXPECT_EQ(refused["E"]->OptString(), "道具不足");
  }
  // The store is read after the client's scope has ended, and the next run then loads the same
  // amounts from it: 3 - 1 = 2 tip cards and the untouched undo card.
  EXPECT_EQ(Server().Stored(playerId, kTip), 2);
  const auto next = Run();
  EXPECT_EQ(Amount(*next, kTip), 2);
  EXPECT_EQ(Amount(*next, kUndo), 1);
}

TEST_F(PlayerOnlineTest, TheLocalCountersAreCreditedAtTheFirstLoginOnly) {
  // Only the first run sets the counters. They stay in the client folder, so the second run finds
  // them again.
  const auto counters = [] {
    PlayerPrefsAES::SetInt("Coin", 5);
    PlayerPrefsAES::SetInt("Hint", 2);
  };
  const std::string five = R"({"param":[{"id":10,"amount":5},{"id":12,"amount":0},)"
                           R"({"id":13,"amount":2},{"id":14,"amount":0},{"id":15,"amount":0}]})";
  {
    const auto first = Run(counters);
    // A new player starts with 10000 coins, and the 5 counted locally are added: 10005.
    EXPECT_EQ(Amount(*first, kCoin), 10005);
    EXPECT_EQ(Amount(*first, kTip), 2);
    EXPECT_EQ(first->client().Player->Me.Coin->Amount, 10005);
  }
  const auto second = Run();
  const std::vector<SeededServer::Request> merges = Server().Requests("User.MergeLocalItem");
  ASSERT_EQ(merges.size(), 2u);
  // The client sends the same counters at both logins and does not clear them. It is the server
  // that credits them once, or the second login would show 10010.
  for (const SeededServer::Request& merge : merges) EXPECT_EQ(merge.params->ToString(), five);
  EXPECT_EQ(Amount(*second, kCoin), 10005);
  EXPECT_EQ(Amount(*second, kTip), 2);
}

TEST_F(PlayerOnlineTest, UsingAnOwnedSkinPutsItInUseHereAndOnTheServer) {
  {
    // Amount 1 of each, with 301 in use (state 2) and 305 only owned (state 1).
    const auto c = RunSeeded({{301, 1, 2}, {305, 1, 1}});
    SkinModule& skins = *c->client().Skin;
    BagModule& bag = *c->client().Bag;
    EXPECT_EQ(skins.GetCurrentSkin(ItemType::PieceSkin)->ID, 301);
    EXPECT_EQ(skins.GetCurrentSkin(ItemType::ChessSkin)->ID, 201);  // nothing stored or in use
    std::vector<int> announced;
    SkinModule::EventOnUseSkin.Register([&](const ClientEvent&, const EventArgs& args) {
      announced.push_back(std::any_cast<int>(args.at(0)));
    });
    std::optional<bool> used;
    bag[305]->Use(1, {}, [&](bool ok) { used = ok; });
    ASSERT_TRUE(Await(*c, used));
    EXPECT_TRUE(*used);
    EXPECT_EQ(bag[301]->State, 1);
    EXPECT_EQ(bag[305]->State, 2);
    EXPECT_EQ(PlayerPrefsAES::GetInt("SkinModule.NowUsePieceSkin", 0), 305);
    EXPECT_EQ(announced, std::vector<int>{305});

    // Skin 302 is not in the bag, so there is no record to call Use on; the catalogue item's OnUse
    // is called directly, without the check for an owned amount.
    std::optional<bool> notOwned;
    (*c->client().Item)[302]->OnUse(1, {}, [&](bool ok) { notOwned = ok; });
    ASSERT_TRUE(Await(*c, notOwned));
    EXPECT_FALSE(*notOwned);
    // Still the one entry from 305: a refused use announces nothing.
    EXPECT_EQ(announced.size(), 1u);
  }
  // A new login takes the states from the server, so this shows that the swap was stored there for
  // both skins.
  const auto next = Run();
  EXPECT_EQ((*next->client().Bag)[305]->State, 2);
  EXPECT_EQ((*next->client().Bag)[301]->State, 1);
}

TEST_F(PlayerOnlineTest, RewardsPayWhatTheServerAnswersAndRefusalsChangeNoBalance) {
  const auto c = Run();
  PlayerModule& player = *c->client().Player;
  ASSERT_EQ(player.Me.Coin->Amount, 10000);

  std::optional<bool> won;
  ItemInfoPtr reward;
  player.GetLocalGameReward("LocalAiWin", [&](bool ok, ItemInfoPtr got) {
    won = ok;
    reward = std::move(got);
  });
  ASSERT_TRUE(Await(*c, won));
  EXPECT_TRUE(*won);
  ASSERT_TRUE(reward);
  // Change is what this reward paid, Amount the balance after it: 10000 + 100 = 10100. The coin
  // record is set from the same reply.
  EXPECT_EQ(reward->Change, 100);
  EXPECT_EQ(reward->Amount, 10100);
  EXPECT_EQ(player.Me.Coin->Amount, 10100);

  // Runs one request that must fail and compares the balance before and after. The fatal assertion
  // inside leaves only this lambda, so the later checks of the test still run.
  const auto refused = [&](const char* what, const std::function<void(std::optional<bool>&)>& ask) {
    SCOPED_TRACE(what);
    const int before = player.Me.Coin->Amount;
    std::optional<bool> ok;
    ask(ok);
    ASSERT_TRUE(Await(*c, ok));
    EXPECT_FALSE(*ok);
    EXPECT_EQ(player.Me.Coin->Amount, before);
  };
  refused("unknown key", [&](std::optional<bool>& ok) {
    player.GetLocalGameReward("LocalAiDraw", [&ok](bool done, ItemInfoPtr got) {
      EXPECT_FALSE(got);
      ok = done;
    });
  });
  // Zero, a negative amount and one far above a normal reward; each has to come back as false with
  // the balance unchanged.
  for (const int amount : {0, -5, 1000001}) {
    refused(std::to_string(amount).c_str(), [&](std::optional<bool>& ok) {
      player.GetAdCoinReward(amount, true, [&ok](bool done) { ok = done; });
    });
  }

  std::optional<bool> reviewed;
  player.GetReviewReward([&](bool ok) { reviewed = ok; });
  ASSERT_TRUE(Await(*c, reviewed));
  EXPECT_TRUE(*reviewed);
  // The review pays 1000 on top of 10100. It is paid once for a player, so the second request is
  // refused.
  EXPECT_EQ(player.Me.Coin->Amount, 11100);
  refused("second review", [&](std::optional<bool>& ok) {
    player.GetReviewReward([&ok](bool done) { ok = done; });
  });
  EXPECT_EQ(player.Me.Coin->Amount, 11100);

  ASSERT_TRUE(player.Me.Bamboo);
  EXPECT_EQ(player.Me.Bamboo->Amount, 0);
  // This call takes no callback, so the test waits for the balance itself to reach 100.
  player.GetAdBamboo();
  ASSERT_TRUE(c->StepUntil([&] { return player.Me.Bamboo->Amount == 100; }));
  EXPECT_EQ(Amount(*c, kBamboo), 100);
  // One more step, so that the tip raised along with the reward has its text before it is read.
  c->Step();
  EXPECT_EQ(c->world().TextOf(std::string(kTipView) + "/Content"), "Bamboo +100");
}

TEST_F(PlayerOnlineTest, TheLocationAndTheProgressAreUploadedOnlyWhileLoggedIn) {
  {
    const auto c = Run();
    PlayerModule& player = *c->client().Player;
    EXPECT_EQ(player.GetLocal(), "全国");
    EXPECT_TRUE(player.ShowLocalTip());
    player.ChangeLocal("广东", "");
    // A province without a city counts as no location. The blank is still uploaded, as the request
    // checked below shows.
    EXPECT_EQ(player.Local, "");
    EXPECT_FALSE(player.ShowLocalTip());

    player.UnlockedEndGame = JObject::Parse(R"({"1":3})");
    player.UploadEndGame(JObject::Parse(R"({"1":3})"));  // nothing new
    // The argument is what the local progress is compared with. 3 against 3 sends nothing, 3
    // against 2 does, and what goes out is the local 3, as the next login confirms.
    player.UploadEndGame(JObject::Parse(R"({"1":2})"));
    ASSERT_TRUE(c->StepUntil([&] {
      return !Server().Requests("User.UploadLocal").empty() &&
             !Server().Requests("User.UploadEndGame").empty();
    }));
    EXPECT_EQ(Server().Requests("User.UploadLocal")[0].params->ToString(), R"({"local":""})");

    // From here on the changes below stay in this client: neither the 4 nor the new city may reach
    // the server.
    c->network().OnLogout();
    player.UnlockedEndGame = JObject::Parse(R"({"1":4})");
    player.UploadEndGame();
    player.ChangeLocal("广东", "广州");
    // Time for a wrong upload to arrive, so that the unchanged counts of 1 mean something.
    c->StepFor(0.3);
    EXPECT_EQ(Server().Requests("User.UploadEndGame").size(), 1u);
    EXPECT_EQ(Server().Requests("User.UploadLocal").size(), 1u);
  }
  const auto next = Run();
  const PlayerModule& player = *next->client().Player;
  // The server still has what was uploaded before the logout: the blank location, which counts as
  // answered and so brings no tip, and the progress of 3.
  EXPECT_EQ(player.Local, "");
  EXPECT_FALSE(player.ShowLocalTip());
  EXPECT_EQ(player.GetLocal(), "全国");
  EXPECT_EQ(player.UnlockedEndGame->ToString(), R"({"1":3})");
}

TEST_F(PlayerOnlineTest, ACoinShortageAsksForTheMallOrInTvModeOnlyTips) {
  const auto c = Run();
  PlayerModule& player = *c->client().Player;
  std::vector<std::pair<int, int>> mallPages;
  // Starts from the hooks in place and replaces one, so the others go on working while the test
  // runs.
  PlayerHooks hooks = PlayerHooks::Get();
  hooks.showMall = [&](int page, int child) { mallPages.emplace_back(page, child); };
  PlayerHooks::Install(hooks);

  std::optional<bool> enough;
  // The balance is exactly 10000, and the limit is inclusive: 10000 is enough, 10001 is not.
  player.CheckCoin(
      10000, [&](bool ok) { enough = ok; }, true);
  EXPECT_EQ(enough, true);
  // Two steps in which a dialog could open, before checking that none did.
  c->Step(2);
  EXPECT_FALSE(c->world().IsVisible(kDialog));

  player.CheckCoin(
      10001, [&](bool ok) { enough = ok; }, true);
  // The callback gets false at once; it does not wait for the answer to the dialog.
  EXPECT_EQ(enough, false);
  ASSERT_TRUE(c->StepUntil([&] { return c->world().IsVisible(kDialog); }));
  EXPECT_EQ(c->world().TextOf(std::string(kDialog) + "/ContentText"),
            "Not enough coins. Go to the mall to get more?");
  c->world().Click(std::string(kDialog) + "/Buttons/ConfirmSlot/BtnConfirm");
  c->Step(2);
  // Confirming opens the mall at page 2, child 0, and does so once.
  EXPECT_EQ(mallPages, (std::vector<std::pair<int, int>>{{2, 0}}));

  // In this mode the shortage shows a tip in place of the dialog, so the mall is not offered.
  c->client().Config->TVMode = true;
  player.CheckCoin(
      10001, [&](bool ok) { enough = ok; }, true);
  EXPECT_EQ(enough, false);
  c->Step(2);
  EXPECT_FALSE(c->world().IsVisible(kDialog));
  EXPECT_EQ(c->world().TextOf(std::string(kTipView) + "/Content"), "Not enough coins");
  // The showMall hook refers to the local list, so it is removed before the list goes out of
  // scope.
  PlayerHooks::Install({});
}

// The VIP time the pay-order check reads and sets, through the player's hooks.
struct VipClock {
  // The hooks hold `this`, so the object must stay where it is until its destructor removes them.
  // Being read at each call, `left` can be changed by a test between two checks.
  explicit VipClock(int64_t timeLeft) : left(timeLeft) {
    PlayerHooks hooks = PlayerHooks::Get();
    hooks.vipTime = [this] { return this->left; };
    hooks.setVipTime = [this](int64_t seconds) { set.push_back(seconds); };
    PlayerHooks::Install(hooks);
  }
  ~VipClock() { PlayerHooks::Install({}); }
  int64_t left;
  std::vector<int64_t> set;
};

// Empty when no answer came in time, which equals neither true nor false, so a missing callback
// fails the comparison.
std::optional<bool> PayResult(ConnectionClient& c) {
  std::optional<bool> got;
  c.client().Player->GetPayResult([&](bool ok) { got = ok; });
  c.StepUntil([&] { return got.has_value(); });
  return got;
}

TEST_F(PlayerOnlineTest, APayResultWithNothingNewReportsFalseButStillSetsTheVipTime) {
  const auto c = Run();
  VipClock vip(0);
  EXPECT_EQ(PayResult(*c), false);
  // The result is false, yet the time is set, here to the 0 that was left.
  EXPECT_EQ(vip.set, std::vector<int64_t>{0});
  const std::vector<SeededServer::Request> asked = Server().Requests("COrder.GetPayOrderResult");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params["uid"]->AsLong(), c->client().Player->Me.ID);
  EXPECT_EQ(asked[0].params["pkgType"]->AsString(), c->client().Native->GetPkgType());

  // The server answers for the session's player only.
  const auto raw = SamePlayer(*c);
  // A uid one above the session's own stands for some other player; the server rejects it and
  // gives no result.
  const JObjectPtr other =
      raw->Call("COrder.GetPayOrderResult",
                JObject::Parse(R"({"uid":)" + std::to_string(c->client().Player->ID + 1) + "}"));
  EXPECT_EQ(other["E"]->OptString(), "参数错误: uid");
}

TEST_F(PlayerOnlineTest, APayResultCountsRewardsOrMoreVipTimeAndAMissingListAsNone) {
  // Answers in turn, as the delivery of paid orders would.
  const std::vector<std::string> answers = {R"({"vip":100})", R"({"vip":100})",
                                            R"({"rewards":[{"id":11,"amount":7}]})"};
  // Shared, because the handler is copied: all copies must advance the same counter to give the
  // answers in turn.
  auto next = std::make_shared<size_t>(0);
  // Called before Run, since this first call creates the server and later ones ignore `prepare`.
  Server([&answers, next](server::GameServer& s) {
    s.Services().Service("COrder").Add(
        "GetPayOrderResult", [answers, next](const server::Call& call) {
          call.reply.Result(JToken::Parse(answers.at((*next)++ % answers.size())));
        });
  });
  const auto c = Run();
  VipClock vip(50);
  EXPECT_EQ(PayResult(*c), true);  // 50 left, 100 given
  vip.left = 100;
  // The same 100 as before is now no more than what is left, and a reply without a reward list
  // counts as having no rewards.
  EXPECT_EQ(PayResult(*c), false);  // no list, no more time
  EXPECT_EQ(PayResult(*c), true);   // a reward
  // The reward's amount is taken as the new total of the record, which held 0 before.
  EXPECT_EQ(Amount(*c, kBamboo), 7);
  // The third reply names no VIP time, so the 100 still left is set again and not 0.
  EXPECT_EQ(vip.set, (std::vector<int64_t>{100, 100, 100}));  // the time left when none is given
}

}  // namespace
}  // namespace xq::testing
