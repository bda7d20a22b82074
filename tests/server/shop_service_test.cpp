// Purchases from the packaged shop over the WebSocket port: prices taken in coins or bamboo,
// free advert rows once per interval, and refusals that change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/server/item_fixture.h"

namespace xq::test {
namespace {

constexpr int kCoin = 10, kBamboo = 11, kUndo = 12, kRename = 14, kOwnedSkin = 102;
constexpr int64_t kStart = 1'800'000'000;

class ShopServiceTest : public ItemFixture {
 protected:
  void SetUp() override {
    // The lambda reads now_ at each call, so a test moves the time by assigning to it.
    wallClock_ = [this] { return now_.load(); };
    ItemFixture::SetUp();
  }

  // The order goes into the JSON unquoted, so a case can pass a number or, as "x" in quotes, a
  // value of the wrong type.
  static JObjectPtr Buy(WsTestClient& client, const std::string& order) {
    return Call(client, "Business.Buy", R"({"OrderID":)" + order + "}");
  }

  std::atomic<int64_t> now_{kStart};
};

TEST_F(ShopServiceTest, APurchaseTakesThePriceAndARefusalChangesNothing) {
  const int64_t player = Login("buyer").id;
  Seed(player, {{kCoin, 400}, {kBamboo, 60}, {kOwnedSkin, 1}});
  Session s = Login("buyer");
  // The cases share one bag and depend on their order: 400 coins less 300 leave 100, too few for a
  // second order 5; 60 bamboo less 50 leave 10 and bring the coins to 5100.
  struct Case {
    const char* order;
    const char* error;  // "" for success
    const char* result;
  } cases[] = {
      {"5", "",
       R"({"currency":{"id":10,"amount":100,"change":-300},)"
       R"("item":{"id":12,"amount":1,"change":1}})"},
      {"5", "道具不足", ""},  // 100 coins left
      {"2", "",
       R"({"currency":{"id":11,"amount":10,"change":-50},)"
       R"("item":{"id":10,"amount":5100,"change":5000}})"},
      {"7", "道具不足", ""},         // a rename card for 30 bamboo, 10 left
      {"11", "该商品无法购买", ""},  // a VIP skin
      {"12", "该商品无法购买", ""},  // a season skin
      {"9", "已拥有该皮肤", ""},
      {"99", "商品不存在", ""},
      {R"("x")", "参数错误: OrderID", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const JObjectPtr answer = Buy(*s.client, c.order);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Error(answer), c.error);
    if (*c.result) {
      EXPECT_EQ(answer["P"]->ToString(), c.result);
    }
  }
  // These totals come from the two successful orders alone, so a refusal that took or gave one of
  // these items would show here.
  EXPECT_EQ(BagAmount("buyer", kCoin), 5100);
  EXPECT_EQ(BagAmount("buyer", kBamboo), 10);
  EXPECT_EQ(BagAmount("buyer", kUndo), 1);
  EXPECT_EQ(BagAmount("buyer", kRename), 0);
  // A connection that has not logged in is refused before it can buy.
  EXPECT_EQ(Error(Buy(*Connect(), "5")), "请先登录");
}

TEST_F(ShopServiceTest, AnAdvertRowIsGivenOncePerIntervalForEachPlayerAndKind) {
  Session s = Login("watcher");
  const int64_t coins = s.login["bag"][std::to_string(kCoin)]["amount"]->AsLong();
  EXPECT_EQ(Error(Buy(*s.client, "1")), "");
  // One second short of the 1800 the row needs between claims; the claim at exactly 1800 below
  // succeeds.
  now_ = kStart + 1799;
  EXPECT_EQ(Error(Buy(*s.client, "1")), "免费领取时间未到");
  EXPECT_EQ(Error(Buy(*s.client, "4")), "");  // bamboo is the other kind
  Session other = Login("neighbour");
  EXPECT_EQ(Error(Buy(*other.client, "1")), "");
  now_ = kStart + 1800;
  const JObjectPtr again = Buy(*s.client, "1");
  EXPECT_EQ(Error(again), "");
  // Both of the watcher's successful claims are in this amount; the refused one added nothing.
  EXPECT_EQ(again["P"]["item"]["amount"]->AsLong(), coins + 1000);
  EXPECT_EQ(again["P"]["currency"]["id"]->AsInt(), 18);
  EXPECT_EQ(BagAmount("watcher", kBamboo), 20);
}

}  // namespace
}  // namespace xq::test
