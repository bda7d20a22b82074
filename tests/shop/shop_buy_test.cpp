// Buying from the shop end to end: the client with its real modules over the desktop host
// against the stand-in game server in this process, whose store the test seeds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_util.h"
#include "framework/tabledb/json_lite_db.h"
#include "shop/store/shop_module.h"
#include "table/game/table_services.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

// These tests run a purchase from the shop entry to the bag and check which side stops it. A
// logged-in client is given seeded items, an entry's `Buy` is called, and the result is read from
// the tip view, the bag amounts and the `Business.Buy` requests the server received. A shortage
// found on the client shows a tip and leaves the callback uncalled, whereas a server refusal calls
// it with false.
constexpr int kCoin = 10, kBamboo = 11, kTip = 13;
constexpr const char* kTipView = "TipCanvas/ModTip/CommonTip(Clone)";

class ShopBuyTest : public ::testing::Test {
 protected:
  // A logged-in client whose player holds the items.
  std::unique_ptr<ConnectionClient> RunWith(const std::vector<SeededServer::Held>& items) {
    // Seeding needs the player's id, which is known only after a login. The first client therefore
    // logs in just to supply it and is destroyed at the end of the inner scope, before the items
    // are written. The second run uses the same client data folder and must come back as the same
    // player, or the seeded items would belong to someone else.
    int64_t player = 0;
    {
      const auto first = Run();
      player = first->client().Player->ID;
    }
    server_.Seed(player, items);
    return Run();
  }

  std::unique_ptr<ConnectionClient> Run() {
    return ConnectionClient::LoggedIn(server_.url(),
                                      {.data = clientData_.path().string(), .hostScript = ""});
  }

  static ShopItemDataPtr Order(ConnectionClient& c, ItemType prop) {
    return c.client().Shop->GetPropByType(prop);
  }
  // An item without a bag record counts as 0, so a card the player has never held can be compared
  // like any other.
  static int Amount(ConnectionClient& c, int item) {
    const ItemInfoPtr record = (*c.client().Bag)[item];
    return record ? record->Amount : 0;
  }
  size_t Sent() const { return server_.Requests("Business.Buy").size(); }

  test::TempFolder serverData_{"xq-server"};
  test::TempFolder clientData_{"xq-client"};
  SeededServer server_{serverData_.path(), {"Business.Buy"}};
};

TEST_F(ShopBuyTest, TooFewCoinsOrBambooTipAndSendNothing) {
  // Both balances are one short of the price, 299 against 300 coins and 29 against 30 bamboo, so
  // an off-by-one in the check would let a purchase through.
  const auto c = RunWith({{kCoin, 299}, {kBamboo, 29}});
  struct Case {
    ItemType prop;
    const char* tip;
  } cases[] = {
      {ItemType::TipCard, "UI_PlayerModule_CostCoin_NoEnough"},   // 300 coins
      {ItemType::ChangeNameCard, "UI_MALL_BAMBOO_INSUFFICIENT"},  // 30 bamboo
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tip);
    bool called = false;
    Order(*c, k.prop)->Buy([&](bool) { called = true; });
    // Nothing is expected to happen, so there is no condition to wait for; a fixed stretch gives a
    // stray callback or request time to show up.
    c->StepFor(0.3);
    EXPECT_NE(c->world().Dump(kTipView).find(LocalizedUtil::t(k.tip)), std::string::npos)
        << c->world().Dump(kTipView);
    EXPECT_FALSE(called);
  }
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(Amount(*c, kCoin), 299);
}

TEST_F(ShopBuyTest, ABoughtCardAppliesTheCurrencyThenTheItemThenReports) {
  const auto c = RunWith({{kCoin, 350}});
  // Stays empty unless the event fires, so the later comparison with 0 proves both that the coins
  // changed and that the card was not yet in the bag.
  std::optional<int> cardsWhenCoinsChanged;
  const ListenerHandle listening = PlayerModule::EventCoinChanged.Register(
      [&](const ClientEvent&, const EventArgs&) { cardsWhenCoinsChanged = Amount(*c, kTip); });
  std::optional<bool> done;
  // Sampled inside the callback, because amounts read after the wait could not show that they were
  // applied before the report. The 350 coins less 300 leave 50.
  std::optional<int> coinsWhenDone, cardsWhenDone;
  Order(*c, ItemType::TipCard)->Buy([&](bool ok) {
    done = ok;
    coinsWhenDone = Amount(*c, kCoin);
    cardsWhenDone = Amount(*c, kTip);
  });
  ASSERT_TRUE(c->StepUntil([&] { return done.has_value(); }));
  PlayerModule::EventCoinChanged.Remove(listening);
  EXPECT_TRUE(*done);
  EXPECT_EQ(cardsWhenCoinsChanged, 0);
  EXPECT_EQ(coinsWhenDone, 50);
  EXPECT_EQ(cardsWhenDone, 1);
  ASSERT_EQ(Sent(), 1u);
  // The request carries the order number alone, without price, item or amount.
  EXPECT_EQ(server_.Requests("Business.Buy")[0].params->ToString(), R"({"OrderID":6})");

  // 50 coins left: the next is stopped on the client.
  std::optional<bool> second;
  Order(*c, ItemType::TipCard)->Buy([&](bool ok) { second = ok; });
  c->StepFor(0.3);
  EXPECT_FALSE(second.has_value());
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(ShopBuyTest, AFreeRowIsSentWithNoCoinsAndAServerRefusalAppliesNothing) {
  const auto c = RunWith({{kCoin, 0}});
  // A hand-made row gives a price of 0 for item 13 under order 77. A balance of 0 covers that
  // price, so the client lets the purchase through and the server decides.
  JsonLiteDB db;
  db.Load(R"({"Shop": {"Columns": ["ShopType", "ItemID", "ItemAmount", "CurrencyID",)"
          R"( "CurrencyAmount", "OrderID", "Title"], "Values": [[3, 13, 1, 10, 0, 77, "x"]]}})");
  auto row = db["Shop"]->GetReader();
  ASSERT_TRUE(row.Read());
  const ShopItemData free(row);
  std::optional<bool> done;
  free.Buy([&](bool ok) { done = ok; });
  ASSERT_TRUE(c->StepUntil([&] { return done.has_value(); }));
  EXPECT_FALSE(*done);  // the packaged shop has no order 77
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(server_.Requests("Business.Buy")[0].params->ToString(), R"({"OrderID":77})");
  EXPECT_EQ(Amount(*c, kTip), 0);
  EXPECT_EQ(Amount(*c, kCoin), 0);
}

TEST_F(ShopBuyTest, TheTableIsOfferedTheShopsCardsAtTheirPrices) {
  const auto c = RunWith({{kCoin, 600}});
  ASSERT_TRUE(TableServices::OfferOf);
  const std::optional<PropOffer> hint = TableServices::OfferOf(static_cast<int>(ItemType::TipCard));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->itemId, kTip);
  EXPECT_EQ(hint->price, 300);
  const std::optional<PropOffer> undo =
      TableServices::OfferOf(static_cast<int>(ItemType::BackCard));
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->itemId, 12);
  // A type the shop does not offer as a card gives an empty offer.
  EXPECT_FALSE(TableServices::OfferOf(static_cast<int>(ItemType::Coin)));

  std::optional<bool> bought;
  // Buying through the offer has to reach the real shop: 600 coins less 300 leave 300, and one
  // item 12 arrives.
  undo->buy([&](bool ok) { bought = ok; });
  ASSERT_TRUE(c->StepUntil([&] { return bought.has_value(); }));
  EXPECT_TRUE(*bought);
  EXPECT_EQ(Amount(*c, 12), 1);
  EXPECT_EQ(Amount(*c, kCoin), 300);
}

}  // namespace
}  // namespace xq::testing
