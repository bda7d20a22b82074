// The shop's catalogue from the packaged "Shop" table, and the free-by-advert timers with the
// shop's red dot, on a client whose wall clock the test sets.
#include "shop/store/shop_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/system_module.h"
#include "core/client/timer_module.h"
#include "core/player/bag_module.h"
#include "core/player/icon_module.h"
#include "core/player/item_module.h"
#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/testing/test_world.h"
#include "social/rank/season_module.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::testing {
namespace {

// These tests drive the shop module inside a small client built over the packaged assets. `Start`
// replaces the client while the world and its storage stay, so a test can check what survives a
// restart. The clock is set or advanced by hand, and free takes, the red dot and the offered lists
// are read back from the module. The login and TV mode sources are shared by the whole process, so
// the fixture installs them and clears them again.
constexpr int64_t kStart = 1'800'000'000;

// A client whose repeating timers run (logged in), started with or without TV mode; a second
// start over the same data folder is a restart.
class Shop : public ::testing::Test {
 protected:
  Shop() : w({.assets = XQ_PACKAGED_ASSETS}) {
    w.SetUnixTime(kStart);
    // The title check further down compares Chinese text, so the language is fixed before a client
    // loads its tables.
    Localization::SetLanguage(LanguageEnum::zh);
    TimerModule::SetLoginSource([] { return true; });
  }
  ~Shop() override {
    TvMode::SetSource({});
    TimerModule::SetLoginSource({});
  }

  void Start(bool tv = false) {
    // The old client is destroyed and the world stepped once before another is created, so two
    // never run side by side.
    if (Client* old = Client::Ins()) {
      old->Destroy();
      w.Step();
    }
    // Captured by value, since the source is still called after `Start` has returned.
    TvMode::SetSource([tv] { return tv; });
    Client::InstallModuleAssembly([](Client& c) {
      c.AddModule(c.System);
      c.AddModule(c.Timer);
      c.AddModule(c.Icon);
      c.AddModule(c.Item);
      c.AddModule(c.Bag);
      c.AddModule(c.Season);
      c.AddModule(c.Shop);
    });
    Client::Create()->Init(nullptr);
    w.Step();
  }
  // Looks the module up on each call, because `Start` replaces the client; a reference kept across
  // it would dangle.
  static ShopModule& shop() { return *Client::Ins()->Shop; }

  static std::vector<int> Ids(const std::vector<ShopItemDataPtr>& entries) {
    std::vector<int> ids;
    for (const ShopItemDataPtr& entry : entries) ids.push_back(entry->OrderID);
    return ids;
  }

  // Declared before the world, so the keys are installed first and removed last.
  test::InstalledTestKeys keys;
  rt::test::World w;
};

TEST_F(Shop, RowsAreFiledByKindWithTheirItemsAndTitles) {
  Start();
  ASSERT_FALSE(shop().CoinShopDataList.empty());
  // The advert entry leads the coin list and a paid one ends it.
  EXPECT_TRUE(shop().CoinShopDataList.front()->IsAdBuy());
  EXPECT_FALSE(shop().CoinShopDataList.back()->IsAdBuy());
  ASSERT_EQ(shop().GetFreeBamboo().size(), 1u);
  EXPECT_TRUE(shop().GetFreeBamboo().front()->IsAdBuy());
  for (const ItemType skin : {ItemType::BackgroundSkin, ItemType::ChessSkin, ItemType::PieceSkin}) {
    const auto list = shop().SkinShopDataList.find(skin);
    ASSERT_NE(list, shop().SkinShopDataList.end());
    for (const ShopItemDataPtr& entry : list->second) {
      ASSERT_NE(entry->Item, nullptr);
      EXPECT_EQ(entry->Item->ItemType, skin);
      EXPECT_NE(entry->Currency, nullptr);
    }
  }
  const ShopItemDataPtr hint = shop().GetPropByType(ItemType::TipCard);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Title, "提示卡");
  EXPECT_TRUE(hint->Sprite.IsValid);
  EXPECT_EQ(shop().GetPropByType(ItemType::Season), nullptr);
}

TEST_F(Shop, AFreeTakeWaitsOneIntervalAlsoAcrossARestart) {
  Start();
  const int64_t interval = Client::Ins()->System->FreeAdGetTimeInterval;
  ASSERT_EQ(interval, 1800);
  EXPECT_TRUE(shop().CanFreeCoin());
  shop().TickTimer();
  EXPECT_TRUE(shop().NotifyMark.IsNotify());
  shop().SetFreeCoinTime();
  // Taking the coins clears the dot at once, without waiting for a tick, even though the bamboo is
  // still due.
  EXPECT_FALSE(shop().NotifyMark.IsNotify());
  EXPECT_FALSE(shop().CanFreeCoin());
  EXPECT_EQ(shop().GetRemainFreeCoinTime(), 1800);

  Start();
  // The wait ends exactly at the interval: 1799 seconds after the take is too early, 1800 is
  // enough. The new client can only know the time of the take from storage.
  w.SetUnixTime(kStart + 1799);
  EXPECT_FALSE(shop().CanFreeCoin());
  w.SetUnixTime(kStart + 1800);
  EXPECT_TRUE(shop().CanFreeCoin());
  EXPECT_EQ(shop().GetRemainFreeCoinTime(), 0);
}

TEST_F(Shop, TheTickLightsTheDotWhileEitherIsDueButNotInTvMode) {
  Start();
  shop().SetFreeCoinTime();
  EXPECT_FALSE(shop().NotifyMark.IsNotify());
  // Free bamboo is still due: the next tick lights the dot again.
  w.Advance(1.5);
  w.Step();
  EXPECT_TRUE(shop().NotifyMark.IsNotify());
  shop().SetFreeBambooTime();
  w.Advance(1.5);
  w.Step();
  EXPECT_FALSE(shop().NotifyMark.IsNotify());

  // Makes the free takes due again. Without it the dot could stay dark because of the timers and
  // not because of TV mode.
  shop().Reset();
  Start(true);
  EXPECT_TRUE(shop().CanFreeCoin());
  w.Advance(3);
  w.Step();
  EXPECT_FALSE(shop().NotifyMark.IsNotify());
}

TEST_F(Shop, SkinsListOwnedThenPlainThenVipThenSeasonAndOnlyFromTheirSeason) {
  Start();
  // Background skins: 102 for coins, 103 for bamboo, 104 for the VIP ticket, 105 for the season
  // ticket and of season 1 ("2|1").
  Client::Ins()->Bag->AcquireItemInfo(103)->SetAmount(1);
  // Skin 103 is owned, so its order 10 comes first, then 9 for skin 102 and 11 for the VIP skin
  // 104. Order 12 belongs to skin 105 of season 1, so it is missing in season 0 and joins the end
  // in season 1.
  Client::Ins()->Season->CurSeason = 0;
  EXPECT_EQ(Ids(shop().GetSkinItemData(ItemType::BackgroundSkin)), (std::vector<int>{10, 9, 11}));
  Client::Ins()->Season->CurSeason = 1;
  EXPECT_EQ(Ids(shop().GetSkinItemData(ItemType::BackgroundSkin)),
            (std::vector<int>{10, 9, 11, 12}));
  EXPECT_TRUE(shop().GetSkinItemData(ItemType::Coin).empty());

  const ShopItemDataPtr board = shop().GetShopItemDataByTypeAndItemID(ItemType::ChessSkin, 203);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->CurrencyAmount, 200);
  // The id must be filed under the type asked for; otherwise the result is null, as it is for a
  // type that is not a skin.
  EXPECT_EQ(shop().GetShopItemDataByTypeAndItemID(ItemType::ChessSkin, 303), nullptr);
  EXPECT_EQ(shop().GetShopItemDataByTypeAndItemID(ItemType::Coin, 10), nullptr);
}

TEST_F(Shop, TheCoinListFollowsTheBuildAndTheDayOfTheLastTakeWithoutAnAdvert) {
  // kStart is 2027-01-15 16:00 UTC+8; the day began 16 hours earlier.
  const int64_t dayStart = kStart - 16 * 3600;
  // Order 1 is the advert entry, and 2 and 3 are paid. A take at `dayStart` itself counts as today
  // and hides order 1, while one second earlier counts as yesterday and resets the counter.
  // Without IAP only order 1 remains. In TV mode it is dropped, and yesterday's counter stays at
  // 1.
  struct Case {
    bool tv, iap;
    int64_t clickTime;
    int clickTimes;
    std::vector<int> orders;
    int clickTimesAfter;
  } cases[] = {
      {false, true, dayStart - 1, 1, {1, 2, 3}, 0},  // taken yesterday: shown again
      {false, true, dayStart, 1, {2, 3}, 1},        {false, true, dayStart, 0, {1, 2, 3}, 0},
      {false, false, dayStart, 0, {1}, 0},          {true, true, dayStart - 1, 1, {2, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tv << c.iap << " " << c.clickTime);
    Start(c.tv);
    // A fresh config for each case, set after `Start` because that has just replaced the client.
    Client::Ins()->Config = std::make_unique<ClientConfig>();
    Client::Ins()->Config->SupportIAP = c.iap;
    shop().FreeAdClickTime = c.clickTime;
    shop().FreeAdClickTimes = c.clickTimes;
    EXPECT_EQ(Ids(shop().GetCoinShopDataList()), c.orders);
    EXPECT_EQ(shop().FreeAdClickTimes, c.clickTimesAfter);
    if (c.clickTimesAfter != c.clickTimes) {
      // Reads the counter back from storage over the one in memory, so a reset made only in memory
      // would be caught.
      shop().Load();
      EXPECT_EQ(shop().FreeAdClickTimes, 0) << "the reset is stored";
    }
  }
}

}  // namespace
}  // namespace xq::testing
