// The VIP, first-payment and season models on a client with the packaged tables, fed as the
// login reply and the server's replies feed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "app/model_links.h"
#include "core/client/client.h"
#include "core/client/defines.h"
#include "core/client/event_manager.h"
#include "core/client/system_module.h"
#include "core/player/bag_module.h"
#include "core/player/icon_module.h"
#include "core/player/item_module.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_dict.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/testing/test_world.h"
#include "shop/payment/first_pay_model.h"
#include "shop/payment/vip_model.h"
#include "shop/store/shop_module.h"
#include "social/rank/season_module.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::testing {
namespace {

// Feeds login and claim replies straight into the paid models, without a server, and checks the
// state that follows. The clock starts at this value and is moved by the tests, so remaining times
// can be compared exactly. The fixture sets the clock, installs a short list of modules,
// initialises the client over the packaged tables and then links the models. After that the
// ApplyLogin functions stand for a login, and DispatchReq stands for a reply to a request.
constexpr int64_t kStart = 1'800'000'000;

class PaidModels : public ::testing::Test {
 protected:
  PaidModels() : w({.assets = XQ_PACKAGED_ASSETS}) {
    w.SetUnixTime(kStart);
    // The list has to be installed before the client is created and initialised. It holds only the
    // modules that these tests use, while the start-up test at the end goes through the full
    // assembly.
    Client::InstallModuleAssembly([](Client& c) {
      c.AddModule(c.System);
      c.AddModule(c.Icon);
      c.AddModule(c.Player);
      c.AddModule(c.Item);
      c.AddModule(c.Bag);
      c.AddModule(c.FirstPay);
      c.AddModule(c.VIP);
      c.AddModule(c.Season);
    });
    Client::Create()->Init(nullptr);
    InstallModelLinks();
  }

  static Client& client() { return *Client::Ins(); }
  static VipModel& vip() { return *client().VIP; }
  static SeasonModule& season() { return *client().Season; }
  static JObjectPtr Reply(const std::string& json) { return JToken::Parse(json)->AsObject(); }
  // The second argument is the error. It is empty for a success, while the refusals in the tests
  // put a text there and pass no data.
  static RPCResp Success(const std::string& json) {
    return RPCResp(nullptr, std::nullopt, JToken::Parse(json), nullptr);
  }

  // Declared before the world, so the keys are installed before it exists and outlive it.
  test::InstalledTestKeys keys;
  rt::test::World w;
};

TEST_F(PaidModels, VipTimeRunsDownOnTheDeviceClockFromTheLoginReply) {
  ApplyLoginPaidState(Reply(R"({"vip": 90000})"));
  EXPECT_TRUE(vip().IsVip());
  EXPECT_EQ(vip().GetCurTime(), 90000);
  // Whole days are counted, rounded down: 90000 seconds are one day and one hour, which gives "1".
  // After 3601 seconds 86399 are left, one short of a day, which gives "0" although VIP is still
  // running.
  EXPECT_EQ(vip().RemainDayTime(), "1");
  w.SetUnixTime(kStart + 3601);
  EXPECT_EQ(vip().GetCurTime(), 90000 - 3601);
  EXPECT_EQ(vip().RemainDayTime(), "0");
  EXPECT_TRUE(vip().IsVip());
  // The limit is exact: with 0 seconds left the player is no longer VIP. Later times stay at 0 and
  // do not go negative.
  w.SetUnixTime(kStart + 90000);
  EXPECT_FALSE(vip().IsVip());
  w.SetUnixTime(kStart + 99999);
  EXPECT_EQ(vip().GetCurTime(), 0);

  // A login reply without the field ends VIP and does not keep the value of an earlier login.
  ApplyLoginPaidState(Reply("{}"));
  EXPECT_FALSE(vip().IsVip());
  EXPECT_EQ(vip().vo().DurationTime, 0);
}

TEST_F(PaidModels, ThePlayersVipHooksReadAndSetTheVipModel) {
  PlayerHooks hooks;
  AddVipTimeHooks(hooks);
  PlayerHooks::Install(std::move(hooks));
  ApplyLoginPaidState(Reply(R"({"vip": 60})"));
  EXPECT_EQ(PlayerHooks::VipTime(), 60);
  PlayerHooks::SetVipTime(7200);
  EXPECT_EQ(vip().GetCurTime(), 7200);
  // The hooks are shared by the whole process, so they are emptied again for the tests that
  // follow.
  PlayerHooks::Install({});
}

TEST_F(PaidModels, VideosTowardsVipNeverDropBelowOne) {
  struct Case {
    // The result is adTimes minus watched, but at least 1: 8 and 6 give 2, while 8 and 12 would
    // give -4 and are raised to 1. VIP can be claimed when the result is 1.
    int adTimes, watched, remain;
  } cases[] = {{8, 0, 8}, {8, 6, 2}, {8, 7, 1}, {8, 12, 1}, {1, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    client().System->VipAdTimes = c.adTimes;
    vip().config().VipWatchAdTimes = c.watched;
    EXPECT_EQ(vip().RemainTimes(), c.remain) << c.adTimes << " " << c.watched;
    EXPECT_EQ(vip().CanGetVip(), c.remain == 1);
  }
}

TEST_F(PaidModels, TheVideoCountSurvivesARestartUntilReset) {
  vip().config().VipWatchAdTimes = 5;
  vip().config().Save();
  // A second object is loaded from the stored preferences, as after a restart, so the 5 cannot
  // come from memory.
  VipConfig restarted;
  restarted.Load();
  EXPECT_EQ(restarted.VipWatchAdTimes, 5);
  restarted.Reset();
  // The fallback of -1 shows that Reset stores a 0 and does not just remove the entry.
  EXPECT_EQ(PlayerPrefsAES::GetInt("VipWatchAdTimes", -1), 0);
  EXPECT_EQ(restarted.VipWatchAdTimes, 0);
}

TEST_F(PaidModels, PackRowsGiveThreeRewardsAndAMissingRowNone) {
  const std::vector<ItemInfo> rewards = vip().GerReward(1);
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_GT(rewards[0].Amount, 0);
  EXPECT_TRUE(vip().GerReward(2).empty());
  EXPECT_EQ(client().FirstPay->config().FirstPayDataDic.at(1).Rewards.size(), 3u);
}

TEST_F(PaidModels, AClaimAppliesItsTotalsAndVipTimeAndARefusalNothing) {
  const int coin = static_cast<int>(ItemType::Coin);
  // The refusal goes first, while there is no VIP time yet, so any effect of it would be visible.
  vip().vo().DispatchReq(VipConst::GetReward,
                         RPCResp(nullptr, std::string("refused"), nullptr, nullptr));
  EXPECT_FALSE(vip().IsVip());
  vip().vo().DispatchReq(VipConst::GetReward,
                         Success(R"({"rewards": [{"id": 10, "amount": 777}], "vip": 86400})"));
  EXPECT_EQ(client().Bag->AcquireItemInfo(static_cast<ItemType>(coin))->Amount, 777);
  EXPECT_EQ(vip().GetCurTime(), 86400);

  // A reply with a broken item is read whole before anything changes.
  EXPECT_ANY_THROW(vip().vo().DispatchReq(
      VipConst::GetReward,
      Success(R"({"rewards": [{"id": 10, "amount": 5}, {"id": "x"}], "vip": 5})")));
  EXPECT_EQ(client().Bag->AcquireItemInfo(static_cast<ItemType>(coin))->Amount, 777);
  EXPECT_EQ(vip().GetCurTime(), 86400);
  // This claim lacks firstPayTimes. It must throw before its coins are applied, so the bag keeps
  // 777.
  EXPECT_ANY_THROW(client().FirstPay->vo().DispatchReq(
      FirstPayConst::BuyFirstPay, Success(R"({"rewards": [{"id": 10, "amount": 5}]})")));
  EXPECT_EQ(client().Bag->AcquireItemInfo(static_cast<ItemType>(coin))->Amount, 777);
}

TEST_F(PaidModels, FirstPaymentShowsUntilTheServerCountsOne) {
  struct Case {
    const char* login;
    // A missing field counts the same as 0 payments.
    bool canShow;
  } cases[] = {{"{}", true}, {R"({"firstPayTimes": 0})", true}, {R"({"firstPayTimes": 1})", false}};
  for (const Case& c : cases) {
    ApplyLoginPaidState(Reply(c.login));
    EXPECT_EQ(client().FirstPay->CanShow(), c.canShow) << c.login;
  }
}

TEST_F(PaidModels, OnlyASuccessfulFirstPaymentClaimFiresItsEvent) {
  int fired = 0;
  const auto listener = [&](const ClientEvent&, const EventArgs&) { ++fired; };
  const ListenerHandle handle = EventManager::FirstPay_OnDataChangeEvent.Register(listener);
  FirstPayVo& vo = client().FirstPay->vo();
  vo.DispatchReq(FirstPayConst::BuyFirstPay,
                 RPCResp(nullptr, std::string("refused"), nullptr, nullptr));
  // Raising the change after a refused claim reaches no listener. Only after the successful claim
  // below does the same call fire the event, so the outcome of the last reply decides.
  vo.OnDataChangeEvent();
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(client().FirstPay->CanShow());
  vo.DispatchReq(FirstPayConst::BuyFirstPay, Success(R"({"rewards": [], "firstPayTimes": 1})"));
  vo.OnDataChangeEvent();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(client().FirstPay->CanShow());
  EventManager::FirstPay_OnDataChangeEvent.Remove(handle);
}

TEST_F(PaidModels, SeasonsComeFromTheLoginReply) {
  struct Case {
    const char* login;
    // The red point needs a gap of more than one season: 3 to 5 shows it, 3 to 4 does not.
    // SeasonOut is false at season 10 and true at 11. The empty reply comes last to show that it
    // clears the result of the row before.
    bool redPoint, out;
  } cases[] = {{R"({"lastSeason": 3, "curSeason": 5})", true, false},
               {R"({"lastSeason": 3, "curSeason": 4})", false, false},
               {R"({"lastSeason": 9, "curSeason": 10})", false, false},
               {R"({"lastSeason": 10, "curSeason": 11})", false, true},
               {"{}", false, false}};
  for (const Case& c : cases) {
    ApplyLoginSeasons(Reply(c.login));
    EXPECT_EQ(season().ShowRedPoint(), c.redPoint) << c.login;
    EXPECT_EQ(season().SeasonOut(), c.out) << c.login;
  }
}

TEST_F(PaidModels, AScoreBelongsToTheLastRowItReaches) {
  const std::vector<RankData>& rows = season().RankDatas();
  ASSERT_EQ(rows.size(), 55u);
  struct Case {
    int score;
    size_t row;
  } cases[] = {{0, 0},
               {-1, 0},
               {-500, 0},
               {100, 1},
               {99, 0},
               {2200, 22},
               {2199, 21},
               {rows.back().Score, 54},
               {rows.back().Score + 99999, 54}};
  for (const Case& c : cases) {
    const RankData got = season().GetRankDataByScore(c.score);
    EXPECT_EQ(got.Score, rows[c.row].Score) << c.score;
    EXPECT_EQ(got.RankType, rows[c.row].RankType) << c.score;
    EXPECT_EQ(got.Star, rows[c.row].Star) << c.score;
  }
  EXPECT_EQ(season().GetRankDataByScore(2250).RankType, RankDataType::Expert);
}

TEST_F(PaidModels, TheSeasonTitleOfAScoreNamesItsTier) {
  // The key ends in the number of the tier that a score of 2250 falls into. The dictionary is
  // shared, so it is unloaded at the end.
  LocalizedDict::Ins().AddTable("seasons", R"({"SeasonRankName_103": "Expert tier"})");
  EXPECT_EQ(Defines::GetSeasonRankNameByScore(2250), "Expert tier");
  LocalizedDict::Ins().UnLoad();
}

TEST_F(PaidModels, RewardBandsAreReadInOrderWithTheirSkins) {
  const std::vector<RankReward>& bands = season().RankRewards();
  ASSERT_FALSE(bands.empty());
  EXPECT_FALSE(bands.front().UnlockSkin.has_value());
  EXPECT_EQ(bands.back().MaxScore, 8001);
  // The result holds the bands that a score has reached: one for 0, and all of them for 100000.
  EXPECT_EQ(season().GetRankReward(0).size(), 1u);
  EXPECT_EQ(season().GetRankReward(100000).size(), bands.size());
  // The skin is looked up when asked for and depends on the season. The same band has one after
  // this call and none once the second argument is 2.
  season().SetSeason(0, 1);
  EXPECT_NE(bands.back().SkinData(), nullptr);
  season().SetSeason(0, 2);
  EXPECT_EQ(bands.back().SkinData(), nullptr);
}

TEST_F(PaidModels, AnEmptySeasonTableGivesAZeroRowAndSaysSo) {
  // A separate module is filled from an empty database, so the client's own season table stays as
  // it is.
  SeasonModule empty;
  JsonLiteDB db;
  db.Load("{}");
  empty.Init(db, [] {});
  const RankData row = empty.GetRankDataByScore(500);
  EXPECT_EQ(row.Score, 0);
  EXPECT_EQ(row.UpNeedScore, 0);
  bool logged = false;
  for (const rt::LogLine& line : w.Logs()) {
    logged |=
        line.level == rt::LogLevel::Error && line.text.find("SeasonRank") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST_F(PaidModels, TheAdvertFreeCountdownStopsWhenNothingIsLeft) {
  client().Player->RemoveAdv = 2;
  client().TurnDownAdsTime();
  // Five seconds pass for a countdown of 2. A result of 0, and not -3, shows that it stopped by
  // itself.
  for (int i = 0; i < 5; ++i) w.Advance(1.0);
  EXPECT_EQ(client().Player->RemoveAdv, 0);
  // While VIP time is left the countdown keeps running without lowering it.
  ApplyLoginPaidState(Reply(R"({"vip": 100})"));
  client().Player->RemoveAdv = 3;
  // The countdown had ended at 0, so it is started again for the second part.
  client().TurnDownAdsTime();
  w.Advance(1.0);
  EXPECT_EQ(client().Player->RemoveAdv, 2);
}

}  // namespace
}  // namespace xq::testing

namespace xq::testing {
namespace {

// The thirty modules start in order over the packaged tables too (the client core's own test
// starts them over a database without these tables).
TEST(PackagedStartUp, TheWholeClientStartsWithThePackagedTables) {
  test::InstalledTestKeys keys;
  rt::test::World w({.assets = XQ_PACKAGED_ASSETS});
  InstallClientAssembly();
  bool inited = false;
  Client::Create()->Init([&] { inited = true; });
  ASSERT_TRUE(inited);
  Client& client = *Client::Ins();
  EXPECT_EQ(client.modList.size(), 30u);
  EXPECT_EQ(client.Season->RankDatas().size(), 55u);
  EXPECT_EQ(client.VIP->GerReward(1).size(), 3u);
  EXPECT_FALSE(client.Shop->CoinShopDataList.empty());
  EXPECT_EQ(client.FirstPay->config().FirstPayDataDic.size(), 1u);
  size_t inits = 0, readies = 0;
  for (const rt::LogLine& line : w.Logs()) {
    inits += line.text.starts_with("Init ");
    // A Ready line counts only once all thirty Init lines have been seen. Reaching 30 therefore
    // proves that no module reported ready before the last one was initialised.
    readies += line.text.starts_with("Ready ") && inits == 30;
  }
  EXPECT_EQ(inits, 30u);
  EXPECT_EQ(readies, 30u);
}

}  // namespace
}  // namespace xq::testing
