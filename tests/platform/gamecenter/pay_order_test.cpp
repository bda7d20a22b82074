/*
 * Drives pay orders end to end: ZGamePayOrder sends through ZGameCenter and a curl backend to a
 * scripted local server, and the tests compare the callback's data and the inflated request body.
 * The fixture calls Configure, Init and SetAccount in that order, and the identity given there
 * reappears in the expected bodies. Online tests step the world until the callback has run;
 * offline ones expect the answer before the call returns and then check that no request was
 * recorded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/http/curl_http_backend.h"
#include "platform/gamecenter/raw_deflate.h"
#include "platform/gamecenter/zgame_center.h"
#include "platform/gamecenter/zgame_pay_order.h"
#include "runtime/testing/test_world.h"
#include "tests/support/gamecenter/gamecenter_test_server.h"

namespace xq {
namespace {

using test::GameCenterReply;
using test::GameCenterTestServer;

// The values are constants because the tests compare whole request bodies as text; a change here
// must be repeated in the expected JSON.
class PayAppConfig final : public ZGameConfig {
 public:
  std::string AppID() const override { return "app1"; }
  std::string UDID() const override { return "dev1"; }
  std::string PkgType() const override { return "google"; }
  std::string PkgVersion() const override { return "57.3"; }
  JObjectPtr DeviceInfo() const override { return JObject::New(); }
};

constexpr const char* kCoin =
    R"({"id":1,"name":"coin","payload":[{"id":1,"amount":60}],"info":{"firstPay":true},)"
    R"("usPrice":0.99,"cnPrice":6,"order":2,"googlePlayID":"g.coin"})";
// Has no googlePlayID, so its StoreID stays empty. Its order value 1 is below coin's 2, yet coin
// comes first in the expected lists: they keep the order of the input.
constexpr const char* kBamboo =
    R"({"id":2,"name":"bamboo","payload":[],"info":{},"usPrice":1.99,"cnPrice":12,"order":1})";

std::vector<std::string> Names(const std::vector<ZGamePayOrder>& orders) {
  std::vector<std::string> names;
  for (const ZGamePayOrder& order : orders)
    names.push_back(order.Name + (order.isOffine ? " offline" : ""));
  return names;
}

class PayOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into the lambda below, which outlives this function.
    const std::string base = server_.BaseUrl();
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(), {[base] { return base; }});
    ZGameCenter::Init(std::make_shared<PayAppConfig>());
    ZGameCenter::SetAccount("1001", "Me");
  }

  // Waits about five seconds of real time at most and returns false when they run out, so a lost
  // reply fails the test instead of hanging it. The short sleep leaves time for the socket.
  bool StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      world_.Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // The body of the one request to `path`.
  std::string Body(const std::string& path) {
    // Tells no request at all, a body that does not inflate and the JSON text apart. With several
    // matches the last one wins, and the target must match exactly, query included.
    std::string body = "none";
    for (const auto& request : server_.Requests()) {
      if (request.target == path) body = RawInflate(request.body).value_or("not deflate");
    }
    return body;
  }

  rt::test::World world_;
  GameCenterTestServer server_;
};

TEST_F(PayOrderTest, TheListAsksWithTheIdentityAndLeavesOutWhatCannotBeBuilt) {
  // The middle entry has a text id and neither payload nor prices; it is dropped with a log line
  // while its neighbours survive.
  server_.Script("/api/order/getlist",
                 {GameCenterReply::Json(std::string(R"({"P":[)") + kCoin +
                                        R"(,{"id":"x","name":"bad"},)" + kBamboo + "]}")});
  int calls = 0;
  std::vector<ZGamePayOrder> orders;
  ZGamePayOrder::GetOrderList(
      [&](std::vector<ZGamePayOrder> list) {
        ++calls;
        orders = std::move(list);
      },
      "");
  ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
  // A second callback would show up during these extra frames.
  world_.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Body("/api/order/getlist"),
            R"({"P":{"appId":"app1","pkgType":"google","udid":"dev1","uid":"1001",)"
            R"("pkgVersion":"57.3"}})");
  ASSERT_EQ(Names(orders), (std::vector<std::string>{"coin", "bamboo"}));
  const ZGamePayOrder& coin = orders[0];
  EXPECT_EQ(coin.ID, 1);
  EXPECT_EQ(coin.Payload->ToString(), R"([{"id":1,"amount":60}])");
  EXPECT_TRUE(coin.Info["firstPay"]->AsBool());
  EXPECT_FLOAT_EQ(coin.UsPrice, 0.99f);
  EXPECT_EQ(coin.OrderIndex, 2);
  EXPECT_EQ(coin.StoreID, "g.coin");
  EXPECT_EQ(orders[1].StoreID, std::nullopt);
  EXPECT_TRUE(world_.HasLog("a pay order left out"));
}

struct FailedListCase {
  const char* name;
  GameCenterReply reply;
};

class PayOrderListFailure : public PayOrderTest,
                            public ::testing::WithParamInterface<FailedListCase> {};

TEST_P(PayOrderListFailure, CallsBackOnceWithNothing) {
  server_.Script("/api/order/getlist", {GetParam().reply});
  int calls = 0;
  // Starts at a value no case yields, so a zero later shows that the callback really delivered an
  // empty list.
  size_t size = 99;
  ZGamePayOrder::GetOrderList(
      [&](std::vector<ZGamePayOrder> list) {
        ++calls;
        size = list.size();
      },
      "");
  ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
  world_.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(size, 0u);
}

// Covers a P of the wrong type, a reply without P, a service error, text that is no JSON and a
// dropped connection; the caller sees the same empty list for each.
INSTANTIATE_TEST_SUITE_P(
    PayOrders, PayOrderListFailure,
    ::testing::Values(FailedListCase{"NotAnArray", GameCenterReply::Json(R"({"P":{"id":1}})")},
                      FailedListCase{"NoResult", GameCenterReply::Json("{}")},
                      FailedListCase{"ServiceError", GameCenterReply::ServiceError("no")},
                      FailedListCase{"NotJson", GameCenterReply::NotJson()},
                      FailedListCase{"Dropped", GameCenterReply::Drop()}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PayOrderTest, AnOfflineListAnswersAtOnceWithoutARequest) {
  // No frame is stepped before the checks, so this value would remain if the callback were put
  // off.
  std::vector<std::string> names = {"not yet"};
  // The 7 between the two orders is no object and is skipped, as a bad entry in a reply is.
  ZGamePayOrder::GetOrderList([&](std::vector<ZGamePayOrder> list) { names = Names(list); },
                              std::string("[") + kCoin + ",7," + kBamboo + "]");
  EXPECT_EQ(names, (std::vector<std::string>{"coin offline", "bamboo offline"}));
  ZGamePayOrder::GetOrderList([&](std::vector<ZGamePayOrder> list) { names = Names(list); },
                              "not json");
  EXPECT_TRUE(names.empty());
  world_.Step(5);
  EXPECT_EQ(Body("/api/order/getlist"), "none");
}

TEST_F(PayOrderTest, PaidResultsRepeatEachPayloadByItsCount) {
  // Traced: a, b with count 2 gives a, b, a, b; counts 0 and -1 give nothing; the text entry and
  // the payload that is no array are passed over; f comes once. The second reply has an object
  // where the list belongs, and the caller gets a null array.
  server_.Script(
      "/api/order/getpayresult",
      {GameCenterReply::Json(
           R"({"P":[{"payload":["a","b"],"count":2},{"payload":["c"],"count":0},)"
           R"({"payload":["d"],"count":-1},"junk",{"payload":"e","count":1},{"payload":["f"],"count":1}]})"),
       GameCenterReply::Json(R"({"P":{"payload":[]}})")});
  std::vector<std::string> results;
  const auto ask = [&] {
    ZGamePayOrder::GetPayResult(
        [&](const JArrayPtr& goods) { results.push_back(goods ? goods->ToString() : "none"); });
  };
  ask();
  ASSERT_TRUE(StepUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(results[0], R"(["a","b","a","b","f"])");
  EXPECT_EQ(Body("/api/order/getpayresult"),
            R"({"P":{"appId":"app1","pkgType":"google","udid":"dev1","uid":"1001"}})");
  ask();
  ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results[1], "none");
}

TEST_F(PayOrderTest, AnOfflinePurchaseGoesToTheHostAtOnce) {
  ZGamePayOrder order(JObject::Parse(kCoin));
  order.isOffine = true;
  std::string paid, answer;
  order.StartPay(
      3, JObject::Parse(R"({"desc":"d","productType":4,"payType":"x","openid":"o"})"),
      [&](const JObjectPtr& data, const ZGamePayOrder::PayCallback& cb) {
        paid = data->ToString();
        cb(JObject::Parse(R"({"Status":true})"));
      },
      [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
  // The price stays that of one piece although count is 3, productType arrives as type, and
  // payType and openid are not passed on. There is no orderId key either, since no service order
  // exists.
  EXPECT_EQ(paid,
            R"({"id":1,"name":"coin","storeID":"g.coin","uid":"1001","usPrice":0.99,"cnPrice":6,)"
            R"("count":3,"desc":"d","type":4})");
  EXPECT_EQ(answer, R"({"Status":true})");
  world_.Step(5);
  EXPECT_EQ(Body("/api/order/createorder"), "none");
}

struct CreateCase {
  const char* name;
  GameCenterReply reply;
  const char* paid;  // what the host is handed; "none" when it is not asked
};

class PayOrderCreate : public PayOrderTest, public ::testing::WithParamInterface<CreateCase> {};

// StartPay first asks the service for an order. A usable reply leads to the host call, whose
// answer goes back to the caller; a failure skips the host and answers null.
TEST_P(PayOrderCreate, HandsTheHostTheServiceOrderOrTellsTheCallerNothing) {
  const CreateCase& c = GetParam();
  server_.Script("/api/order/createorder", {c.reply});
  const ZGamePayOrder order(JObject::Parse(kBamboo));
  std::string paid = "none";
  // Optional, so that an answer of null, stored as none, differs from no answer yet.
  std::optional<std::string> answer;
  order.StartPay(
      2, nullptr,
      [&](const JObjectPtr& data, const ZGamePayOrder::PayCallback& cb) {
        paid = data->ToString();
        cb(JObject::Parse(R"({"Status":false})"));
      },
      [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(Body("/api/order/createorder"),
            R"({"P":{"appId":"app1","pkgType":"google","udid":"dev1","uid":"1001","id":2,)"
            R"("count":2,"payType":null}})");
  EXPECT_EQ(paid, c.paid);
  EXPECT_EQ(*answer, std::string(c.paid) == "none" ? "none" : R"({"Status":false})");
}

// The prices in the reply replace the order's own: 1.99 and 12 become 2.5 and 15. An ext that is
// no object is handed on as null without stopping the purchase, but a missing orderId stops it.
INSTANTIATE_TEST_SUITE_P(
    PayOrders, PayOrderCreate,
    ::testing::Values(
        CreateCase{"Made",
                   GameCenterReply::Json(
                       R"({"P":{"usPrice":2.5,"cnPrice":15,"orderId":"o1","ext":{"k":1}}})"),
                   R"({"id":2,"name":"bamboo","storeID":null,"uid":"1001","usPrice":2.5,)"
                   R"("cnPrice":15,"orderId":"o1","count":2,"desc":null,"type":0,"ext":{"k":1},)"
                   R"("openid":null})"},
        CreateCase{
            "ExtNotAnObject",
            GameCenterReply::Json(R"({"P":{"usPrice":1,"cnPrice":2,"orderId":"o2","ext":3}})"),
            R"({"id":2,"name":"bamboo","storeID":null,"uid":"1001","usPrice":1,)"
            R"("cnPrice":2,"orderId":"o2","count":2,"desc":null,"type":0,"ext":null,)"
            R"("openid":null})"},
        CreateCase{"NotAnObject", GameCenterReply::Json(R"({"P":[1]})"), "none"},
        CreateCase{"NoOrderId", GameCenterReply::Json(R"({"P":{"usPrice":1,"cnPrice":2}})"),
                   "none"},
        CreateCase{"ServiceError", GameCenterReply::ServiceError("商品不存在"), "none"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace xq
