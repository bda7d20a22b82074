// Flash sales over the WebSocket port with the chance fixed: a sale of skins the player lacks
// after a win, its query and close, the free claim once, and the waits between sales.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "tests/server/item_fixture.h"

namespace xq::test {
namespace {

constexpr int64_t kStart = 1'800'000'000;
constexpr int64_t kDay = 86400;

class FlashSalesServiceTest : public ItemFixture {
 protected:
  void SetUp() override {
    wallClock_ = [this] { return now_.load(); };
    settings_.flashSaleChance = 100;
    ItemFixture::SetUp();
  }

  static std::vector<int> Skins(const JObjectPtr& answer) {
    std::vector<int> skins;
    const JTokenPtr list = answer["P"]["skins"];
    if (!list->IsArray()) return skins;
    for (const JTokenPtr& id : *list->AsArray()) skins.push_back(id->AsInt());
    return skins;
  }

  std::atomic<int64_t> now_{kStart};
};

TEST_F(FlashSalesServiceTest, AWinOpensASaleOfUnownedSkinsUntilItIsClosed) {
  const int64_t player = Login("fan").id;
  // Seven of the shop's ten skins owned: the sale is the other three.
  Seed(player, {{102, 1}, {103, 1}, {104, 1}, {202, 1}, {203, 1}, {302, 1}, {303, 1}});
  Session s = Login("fan");
  EXPECT_FALSE(Call(*s.client, "FlashSales.Query")["P"]["skins"]->IsArray());

  const JObjectPtr shown = Call(*s.client, "FlashSales.Show");
  EXPECT_TRUE(shown["P"]["canShow"]->AsBool());
  EXPECT_EQ(shown["P"]["lastShowTime"]->AsLong(), kStart);
  std::vector<int> skins = Skins(shown);
  std::sort(skins.begin(), skins.end());
  EXPECT_EQ(skins, (std::vector<int>{105, 205, 305}));
  EXPECT_EQ(Skins(Call(*s.client, "FlashSales.Query")), Skins(shown));
  EXPECT_EQ(Skins(Call(*s.client, "FlashSales.Show")), Skins(shown));  // the open one again

  EXPECT_EQ(Error(Call(*s.client, "FlashSales.Close")), "");
  EXPECT_FALSE(Call(*s.client, "FlashSales.Query")["P"]["skins"]->IsArray());
  EXPECT_EQ(Error(Call(*s.client, "FlashSales.GetAdReward")), "没有限时特惠");
  // Within a day of the last one no sale opens.
  now_ = kStart + kDay - 1;
  EXPECT_FALSE(Call(*s.client, "FlashSales.Show")["P"]["canShow"]->AsBool());
  now_ = kStart + kDay;
  EXPECT_TRUE(Call(*s.client, "FlashSales.Show")["P"]["canShow"]->AsBool());
}

TEST_F(FlashSalesServiceTest, TheFreeClaimGivesTheSkinsOnceAndHoldsTheNextSaleBack) {
  Session s = Login("claimer");
  const std::vector<int> skins = Skins(Call(*s.client, "FlashSales.Show"));
  ASSERT_EQ(skins.size(), 3u);
  EXPECT_EQ(std::set<int>(skins.begin(), skins.end()).size(), 3u);
  now_ = kStart + 5;
  const JObjectPtr claimed = Call(*s.client, "FlashSales.GetAdReward");
  ASSERT_EQ(Error(claimed), "");
  EXPECT_EQ(claimed["P"]["lastBuyTime"]->AsLong(), kStart + 5);
  ASSERT_EQ(claimed["P"]["rewards"]->AsArray()->Count(), 3);
  EXPECT_EQ(Error(Call(*s.client, "FlashSales.GetAdReward")), "没有限时特惠");
  // A week passes after a claim before the next sale.
  now_ = kStart + 5 + 604800 - 1;
  EXPECT_FALSE(Call(*s.client, "FlashSales.Show")["P"]["canShow"]->AsBool());
  now_ = kStart + 5 + 604800;
  const std::vector<int> next = Skins(Call(*s.client, "FlashSales.Show"));
  for (const int skin : next)
    EXPECT_EQ(std::count(skins.begin(), skins.end(), skin), 0) << skin;  // owned now
  for (const int skin : skins) EXPECT_EQ(BagAmount("claimer", skin), 1) << skin;
}

TEST_F(FlashSalesServiceTest, NoChanceNoSale) {
  settings_.flashSaleChance = 0;
  server_.reset();
  StartServer(settings_);
  Session s = Login("unlucky");
  const JObjectPtr shown = Call(*s.client, "FlashSales.Show");
  EXPECT_FALSE(shown["P"]["canShow"]->AsBool());
  EXPECT_EQ(shown["P"]["currentProb"]->AsInt(), 0);
  EXPECT_FALSE(shown["P"]["skins"]->IsArray());
  EXPECT_EQ(Error(Call(*Connect(), "FlashSales.Show")), "请先登录");
}

}  // namespace
}  // namespace xq::test
