// The paid services over the WebSocket port: VIP claims once a UTC+8 day, the delivery of
// paid orders exactly once, the login reply's paid state and the public profile.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "server/store/schema.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Calls the paid services as a logged-in player and follows their effect through the replies and
// through fresh logins, which show what was really stored. The clock belongs to the tests and
// stands still until one moves it, so the remaining VIP seconds can be compared exactly. Products,
// orders and game counts are written straight into the database while the server is stopped. That
// restart ends the sessions, so players log in again afterwards.
constexpr int kCoin = 10, kBamboo = 11, kUndo = 12, kTip = 13;
// 2026-12-27 10:00 UTC, 18:00 in UTC+8: the UTC+8 day ends six hours later.
constexpr int64_t kMorning = 1798365600;

class BusinessServiceTest : public ServerFixture {
 protected:
  // Only the clock is set here. Each test starts the server itself, because some need settings of
  // their own.
  void SetUp() override {
    ServerFixture::SetUp();
    wallClock_ = [this] { return now_.load(); };
  }

  // Runs `change` on the store with the server stopped, then starts it again.
  void WithStore(const std::function<void(server::Database&)>& change,
                 const server::ServerSettings& settings = {}) {
    // The server is stopped before its database file is opened here, and the inner block closes
    // the file again before the next server starts on it.
    server_.reset();
    {
      server::Database db(folder_.path() / "xqserver.db", server::ServerMigrations());
      change(db);
    }
    // The new server runs with the settings given here and not with those of the one before, so a
    // caller must pass again what should stay.
    StartServer(settings);
  }

  std::atomic<int64_t> now_{kMorning};
};

TEST_F(BusinessServiceTest, AVipClaimPaysRowOneOnceAUtc8Day) {
  StartServer();
  Session s = Login("vip");
  // The id names the row of the table to be claimed, not an item.
  const JObjectPtr first = Call(*s.client, "Business.BuyVipPay", R"({"id":1})");
  ASSERT_EQ(ErrorOf(first), "");
  // Row 1 of the packaged "VIP" table; the amounts are the new totals.
  const int64_t coins = s.login["bag"][std::to_string(kCoin)]["amount"]->AsLong();
  EXPECT_EQ(first["P"]["rewards"]->ToString(),
            R"([{"id":10,"amount":)" + std::to_string(coins + 5000) +
                R"(},{"id":12,"amount":5},{"id":13,"amount":5}])");
  // VIP is told as the seconds that are left, here a full day.
  EXPECT_EQ(first["P"]["vip"]->AsLong(), 86400);

  // The clock starts at 18:00 in UTC+8, so one second less than six hours keeps it within the same
  // day.
  now_ += 6 * 3600 - 1;  // 23:59:59 in UTC+8
  const JObjectPtr again = Call(*s.client, "Business.BuyVipPay", R"({"id":1})");
  EXPECT_NE(ErrorOf(again), "");
  const JTokenPtr relogin = Login("vip").login;
  // Of the 86400 seconds 21599 have passed, so 64801 are left: the refused claim neither added
  // time nor took any away.
  EXPECT_EQ(relogin["vip"]->AsLong(), 86400 - (6 * 3600 - 1));
  // Still the 5 of the first claim, so the refused one paid out nothing.
  EXPECT_EQ(relogin["bag"][std::to_string(kUndo)]["amount"]->AsLong(), 5);

  now_ += 1;  // the next UTC+8 day: the new day adds to what is left
  Session next = Login("vip");
  const JObjectPtr nextDay = Call(*next.client, "Business.BuyVipPay", R"({"id":1})");
  ASSERT_EQ(ErrorOf(nextDay), "");
  // At midnight 64800 seconds are left and the claim adds 86400, which makes 151200.
  EXPECT_EQ(nextDay["P"]["vip"]->AsLong(), 2 * 86400 - 6 * 3600);
  // The third reward is item 13, whose total is now 5 and 5.
  EXPECT_EQ(nextDay["P"]["rewards"][2]["amount"]->AsLong(), 10);
}

TEST_F(BusinessServiceTest, AVipClaimWithABadIdIsRefusedAndChangesNothing) {
  StartServer();
  Session s = Login("vip-bad");
  // A row that cannot be claimed, a number sent as text and a missing id all get the same message.
  for (const char* params : {R"({"id":2})", R"({"id":"1"})", "{}"})
    EXPECT_EQ(ErrorOf(Call(*s.client, "Business.BuyVipPay", params)), "参数错误: id") << params;
  const JTokenPtr relogin = Login("vip-bad").login;
  EXPECT_EQ(relogin["vip"]->AsLong(), 0);
  // The bag has no entry for this item, rather than one with amount 0.
  EXPECT_TRUE(relogin["bag"][std::to_string(kUndo)]->IsNone());
  // The day was not used up by the refusals.
  EXPECT_EQ(ErrorOf(Call(*Login("vip-bad").client, "Business.BuyVipPay", R"({"id":1})")), "");
}

TEST_F(BusinessServiceTest, PaidOrdersAreDeliveredOnceWithEveryKindOfGoods) {
  StartServer();
  // The players must exist before the orders are written, since each order names its buyer by this
  // id.
  const int64_t buyer = Login("buyer").id;
  const int64_t other = Login("other").id;
  server::ServerSettings settings;
  // A short time of its own for the VIP pack, so that it cannot be mistaken for the 86400 seconds
  // of a daily claim.
  settings.vipPackSeconds = 1000;
  WithStore(
      [&](server::Database& db) {
        // One product for each kind of goods: plain bamboo, a VIP pack, and a first payment with a
        // list of rewards. The latter two also carry bamboo 0, which must not show up as a reward.
        const std::vector<std::pair<int64_t, std::string>> products = {
            {101, R"({"id":101,"payload":[{"bamboo":60}]})"},
            {102, R"({"id":102,"payload":[{"bamboo":0},{"vip":1}]})"},
            {103, R"({"id":103,"payload":[{"bamboo":0},{"firstPay":1,"flashSales":1,)"
                  R"("rewards":[{"id":10,"amount":20000},{"id":13,"amount":3}]}]})"}};
        for (const auto& [id, body] : products)
          db.Prepare("INSERT INTO products (id, body) VALUES (?, ?)")
              .Bind(1, id)
              .Bind(2, body)
              .Run();
        // Only "a", "b" and "c" are paid and belong to the buyer. The odd counts of "d" and "f"
        // would show in the bamboo total if an unpaid or already delivered order were handed out.
        struct Order {
          const char* id;
          int64_t uid, product, count;
          const char* state;
        } orders[] = {{"a", buyer, 101, 2, "paid"}, {"b", buyer, 102, 1, "paid"},
                      {"c", buyer, 103, 1, "paid"}, {"d", buyer, 101, 5, "created"},
                      {"e", other, 101, 1, "paid"}, {"f", buyer, 101, 7, "delivered"}};
        for (const Order& order : orders) {
          db.Prepare(
                "INSERT INTO orders (order_id, uid, product_id, count, state, created_at)"
                " VALUES (?, ?, ?, ?, ?, 0)")
              .Bind(1, order.id)
              .Bind(2, std::to_string(order.uid))
              .Bind(3, order.product)
              .Bind(4, order.count)
              .Bind(5, order.state)
              .Run();
        }
      },
      settings);

  Session s = Login("buyer");
  // Read before the delivery, as the coins in the reply are the new total and not the amount
  // added.
  const int64_t coins = s.login["bag"][std::to_string(kCoin)]["amount"]->AsLong();
  const std::string params = R"({"uid":)" + std::to_string(buyer) + "}";
  const JObjectPtr delivered = Call(*s.client, "COrder.GetPayOrderResult", params);
  ASSERT_EQ(ErrorOf(delivered), "");
  // Order "a" gives 2 times 60, so 120 bamboo. With "d" and "f" it would have been 840.
  EXPECT_EQ(delivered["P"]["rewards"]->ToString(), R"([{"id":11,"amount":120},{"id":10,"amount":)" +
                                                       std::to_string(coins + 20000) +
                                                       R"(},{"id":13,"amount":3}])");
  // The one VIP pack gives the 1000 seconds of the settings.
  EXPECT_EQ(delivered["P"]["vip"]->AsLong(), 1000);

  const JObjectPtr again = Call(*s.client, "COrder.GetPayOrderResult", params);
  // Nothing is left to deliver. The VIP time is still the full 1000 because the clock has not
  // moved, and a second delivery would have raised it.
  EXPECT_EQ(again["P"]->ToString(), R"({"rewards":[],"vip":1000})");
  const JTokenPtr relogin = Login("buyer").login;
  // The fresh login shows that the goods were stored and not just told in the reply.
  EXPECT_EQ(relogin["firstPayTimes"]->AsLong(), 1);
  EXPECT_EQ(relogin["bag"][std::to_string(kBamboo)]["amount"]->AsLong(), 120);
  EXPECT_EQ(relogin["bag"][std::to_string(kTip)]["amount"]->AsLong(), 3);
  // The other player's order waits for him; the unpaid one stays unpaid.
  const Session otherSession = Login("other");
  EXPECT_EQ(Call(*otherSession.client, "COrder.GetPayOrderResult",
                 R"({"uid":)" + std::to_string(other) + "}")["P"]["rewards"]
                ->ToString(),
            R"([{"id":11,"amount":60}])");
}

TEST_F(BusinessServiceTest, TheLoginReplyCarriesVipFirstPaymentsAndSeasons) {
  server::ServerSettings season3;
  season3.currentSeason = 3;
  StartServer(season3);
  const JTokenPtr first = Login("seasons").login;
  EXPECT_EQ(first["vip"]->AsLong(), 0);
  EXPECT_EQ(first["firstPayTimes"]->AsLong(), 0);
  // A new player has no earlier season, so the current one is given for both.
  EXPECT_EQ(first["lastSeason"]->AsLong(), 3);
  EXPECT_EQ(first["curSeason"]->AsLong(), 3);

  server::ServerSettings season5;
  season5.currentSeason = 5;
  // Changes nothing in the store; it serves to restart the server in season 5 with the same
  // players.
  WithStore([](server::Database&) {}, season5);
  const JTokenPtr later = Login("seasons").login;
  // This login still tells the season of the one before and then records its own, which is why the
  // next login gives 5 for the last season.
  EXPECT_EQ(later["lastSeason"]->AsLong(), 3);
  EXPECT_EQ(later["curSeason"]->AsLong(), 5);
  EXPECT_EQ(Login("seasons").login["lastSeason"]->AsLong(), 5);
}

TEST_F(BusinessServiceTest, AProfileCarriesTheCountsPresenceAndNoDesk) {
  StartServer();
  const int64_t player = Login("profiled").id;
  // The restart also ends the connection of this player, who therefore counts as offline in the
  // first query.
  WithStore([player](server::Database& db) {
    db.Prepare(
          "INSERT INTO game_counts (player_id, wins, losses, draws, escapes) "
          "VALUES (?, 3, 1, 0, 2)")
        .Bind(1, player)
        .Run();
  });
  // Another player asks, so the profile is seen as a stranger sees it.
  Session asker = Login("asker");
  const std::string params = R"({"id":)" + std::to_string(player) + "}";
  const JObjectPtr offline = Call(*asker.client, "User.GetUserInfo", params);
  ASSERT_EQ(ErrorOf(offline), "");
  const JTokenPtr info = offline["P"];
  EXPECT_EQ(info["id"]->AsLong(), player);
  EXPECT_FALSE(info["name"]->AsString().empty());
  EXPECT_EQ(info["win"]->AsLong(), 3);
  EXPECT_EQ(info["lose"]->AsLong(), 1);
  EXPECT_EQ(info["draw"]->AsLong(), 0);
  EXPECT_EQ(info["escape"]->AsLong(), 2);
  // -1 stands for sitting at no desk.
  EXPECT_EQ(info["desk"]->AsLong(), -1);
  EXPECT_FALSE(info["status"]->AsBool());
  EXPECT_FALSE(info["friend"]->AsBool());

  // The session is kept in a variable so that the player is still connected while the next line
  // asks for the status.
  const Session online = Login("profiled");
  EXPECT_TRUE(Call(*asker.client, "User.GetUserInfo", params)["P"]["status"]->AsBool());
  // An id sent as text is a bad parameter, while an unknown number gets an error whose wording is
  // left open here.
  EXPECT_EQ(ErrorOf(Call(*asker.client, "User.GetUserInfo", R"({"id":"1"})")), "参数错误: id");
  EXPECT_NE(ErrorOf(Call(*asker.client, "User.GetUserInfo", R"({"id":999999})")), "");
}

}  // namespace
}  // namespace xq::test
