/*
 * Takes orders through the whole payment path: the client fetches products and creates an order on
 * a real server, the desktop host plays the payment, and its sandbox reports the result back to
 * that server. The checks look at both ends, at the answer the caller gets and at the rows in the
 * server's SQLite file. Client work advances only when stepped, so each request is followed by a
 * wait that steps until its callback has run. Malformed requests skip the client and go straight
 * over HTTP.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/account/account_link.h"
#include "core/native/native_module.h"
#include "framework/http/curl_http_backend.h"
#include "platform/gamecenter/raw_deflate.h"
#include "platform/gamecenter/zgame_center.h"
#include "platform/gamecenter/zgame_pay_order.h"
#include "server/game_server.h"
#include "tests/core/native/hosted_client.h"
#include "tests/server/http_probe.h"
#include "tests/support/files/temp_folder.h"

namespace xq {
namespace {

using testing::HostedClient;

// The client over the desktop host, its game-center address on an xqserver of its own.
class PayOrderServerTest : public ::testing::Test {
 protected:
  // The order matters: the port is known only once the server runs, the game center needs its
  // address before the client starts, and the account is set last. Its id, 1001, becomes the uid
  // of the orders.
  explicit PayOrderServerTest(const std::string& hostScript = "") : hosted_(hostScript) {
    server_.Start();
    const std::string base = "http://127.0.0.1:" + std::to_string(server_.HttpPort());
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(), {[base] { return base; }});
    hosted_.StartAndWait();
    AccountLink::SetAccount("1001", "Me");
  }

  // Static, because it is called while server_ is being initialized. Port 0 makes the system
  // choose free ports, so tests do not collide.
  static server::ServerOptions Options(const std::filesystem::path& folder) {
    server::ServerOptions options;
    options.dataFolder = folder;
    options.wsPort = 0;
    options.httpPort = 0;
    return options;
  }

  // Steps at least once before the first check and gives up after 5 s of real time, since the
  // server works outside the client's steps.
  bool StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      hosted_.Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // A timeout marks the test failed and returns an empty list, so callers check the size or use
  // at() before taking a product.
  std::vector<ZGamePayOrder> Products() {
    std::optional<std::vector<ZGamePayOrder>> products;
    ZGamePayOrder::GetOrderList([&](std::vector<ZGamePayOrder> list) { products = list; }, "");
    EXPECT_TRUE(StepUntil([&] { return products.has_value(); }));
    return products.value_or(std::vector<ZGamePayOrder>{});
  }

  // Each order row as "uid product count state".
  std::vector<std::string> OrderRows() {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    const std::string file = (folder_.path() / "xqserver.db").string();
    // Opened read-only, as the server still has the same file in use. The handle is closed below
    // even when opening fails, as SQLite requires.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db,
                         "SELECT uid || ' ' || product_id || ' ' || count || ' ' || state "
                         "FROM orders ORDER BY created_at, order_id",
                         -1, &stmt, nullptr);
      // The column's text is valid only until the next step, so each row is copied into a string
      // at once.
      while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
  }

  // The pay data the host was handed last.
  JObjectPtr LastOrderData() {
    // Null means the host was never asked to pay. The argument is JSON held as text, so it has to
    // be parsed again.
    const auto calls = hosted_.Calls("order");
    return calls.empty() ? nullptr : JObject::Parse(calls.back()["args"][0]->AsString());
  }

  // StartPay creates the order, then calls the first lambda with the pay data, which passes it to
  // the host; the host's answer comes back through the second. "none" stands for a null answer,
  // while an empty optional means no answer came within the wait.
  std::optional<std::string> Pay(const ZGamePayOrder& order, int count) {
    std::optional<std::string> answer;
    order.StartPay(
        count, JObject::Parse(R"({"openid":"op-1"})"),
        [&](const JObjectPtr& data, const ZGamePayOrder::PayCallback& cb) {
          hosted_.native().Order(data, cb);
        },
        [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
    StepUntil([&] { return answer.has_value(); });
    return answer;
  }

  std::string PayResult() {
    std::optional<std::string> goods;
    ZGamePayOrder::GetPayResult([&](const JArrayPtr& g) { goods = g ? g->ToString() : "none"; });
    EXPECT_TRUE(StepUntil([&] { return goods.has_value(); }));
    return goods.value_or("no answer");
  }

  // Destroyed in reverse order: the client first, then the server it talks to, and the folder with
  // the open database last.
  test::TempFolder folder_;
  server::GameServer server_{Options(folder_.path())};
  HostedClient hosted_;
};

TEST_F(PayOrderServerTest, APaidOrderIsReportedByTheSandboxAndDeliveredByItsCount) {
  const std::vector<ZGamePayOrder> products = Products();
  ASSERT_EQ(products.size(), 5u);
  const ZGamePayOrder& coin = products[0];
  EXPECT_EQ(coin.StoreID, "bamboo_60");
  EXPECT_FALSE(coin.isOffine);

  const std::optional<std::string> answer = Pay(coin, 2);
  const JObjectPtr data = LastOrderData();
  ASSERT_TRUE(data);
  EXPECT_EQ(answer, R"({"Status":true,"orderId":")" + data["orderId"]->AsString() + "\"}");
  // The caller's extra object is merged into the pay data, which puts "openid" after the order's
  // own fields.
  EXPECT_EQ(data->Keys(),
            (std::vector<std::string>{"id", "name", "storeID", "uid", "usPrice", "cnPrice",
                                      "orderId", "count", "desc", "type", "ext", "openid"}));
  EXPECT_EQ(data["uid"]->AsString(), "1001");
  EXPECT_EQ(data["openid"]->AsString(), "op-1");
  EXPECT_EQ(data["orderId"]->AsString().size(), 32u);
  const std::string notify = data["ext"]["notify"]->AsString();
  EXPECT_EQ(notify, "http://127.0.0.1:" + std::to_string(server_.HttpPort()) + "/sandbox/paid");
  // The host's payment sandbox has reported the payment to that address before answering; a
  // second report changes nothing.
  EXPECT_EQ(OrderRows(), std::vector<std::string>{"1001 1 2 paid"});
  const std::string report = R"({"orderId":")" + data["orderId"]->AsString() + "\"}";
  const test::HttpResult again =
      test::HttpRequest(server_.HttpPort(), "POST", "/sandbox/paid", report);
  EXPECT_EQ(again.status, 200u);
  EXPECT_FALSE(JObject::Parse(again.body)["P"]["changed"]->AsBool());
  EXPECT_EQ(OrderRows(), std::vector<std::string>{"1001 1 2 paid"});
  // Goods are listed once per unit bought: a count of 2 gives the product's 60 bamboo twice, not
  // one entry of 120.
  const std::string goods = R"([{"bamboo":60},{"bamboo":60}])";
  EXPECT_EQ(PayResult(), goods);
  EXPECT_EQ(PayResult(), goods);  // asking delivers nothing
}

class PayOrderCancelTest : public PayOrderServerTest {
 protected:
  // The host answers the payment with a false Status, and no paid report reaches the server, so
  // the row stays at "created".
  PayOrderCancelTest()
      : PayOrderServerTest(R"({"answers": {"order": {"value": {"Status": false}}}})") {}
};

TEST_F(PayOrderCancelTest, ACancelledPaymentLeavesTheOrderUnpaid) {
  const std::vector<ZGamePayOrder> products = Products();
  ASSERT_EQ(products.size(), 5u);
  EXPECT_EQ(Pay(products[0], 1), R"({"Status":false})");
  EXPECT_EQ(OrderRows(), std::vector<std::string>{"1001 1 1 created"});
  EXPECT_EQ(PayResult(), "[]");
}

TEST_F(PayOrderServerTest, AnOfflineOrderNeverReachesTheServer) {
  std::vector<ZGamePayOrder> offline;
  // The list is parsed from the given text and handed over before the call returns, which is why
  // no stepping is needed before the size check.
  ZGamePayOrder::GetOrderList([&](std::vector<ZGamePayOrder> list) { offline = std::move(list); },
                              R"([{"id":1,"name":"c","payload":[],"info":{},"usPrice":1,)"
                              R"("cnPrice":6,"order":1}])");
  ASSERT_EQ(offline.size(), 1u);
  EXPECT_EQ(Pay(offline[0], 1), R"({"Status":true,"orderId":null})");
  // Ten more steps give a stray request time to show itself before its absence is checked.
  hosted_.Step(10);
  EXPECT_TRUE(OrderRows().empty());
  EXPECT_FALSE(hosted_.world().HasLog("HTTP /api/order/"));
}

struct BadOrderCase {
  const char* name;
  const char* path;
  std::optional<std::string> json;  // sent raw-deflated; none: `raw` as it stands
  const char* raw;
  const char* error;
};

class BadOrderRequest : public PayOrderServerTest,
                        public ::testing::WithParamInterface<BadOrderCase> {};

TEST_P(BadOrderRequest, GetsAnErrorAndChangesNoRow) {
  const BadOrderCase& c = GetParam();
  // Made through the normal client, so there is a valid row that a bad request could wrongly
  // alter.
  Pay(Products().at(0), 1);  // one row that must stay as it is
  const std::vector<std::string> before = OrderRows();
  // The order API expects a raw-deflated body while the sandbox address takes plain JSON, so each
  // case chooses its form.
  const std::string body = c.json ? RawDeflate(*c.json) : std::string(c.raw);
  const test::HttpResult answer = test::HttpRequest(server_.HttpPort(), "POST", c.path, body);
  // Refusals still answer with status 200; the error is told by the text in E and the missing P.
  EXPECT_EQ(answer.status, 200u);
  const JObjectPtr reply = JObject::OptParse(answer.body, nullptr);
  ASSERT_TRUE(reply) << answer.body;
  EXPECT_EQ(reply["E"]->OptString(), c.error);
  EXPECT_TRUE(reply["P"]->IsNone());
  EXPECT_EQ(OrderRows(), before);
  EXPECT_EQ(Products().size(), 5u);  // the server goes on
}

constexpr const char* kCreate = "/api/order/createorder";

// The cases fail one stage later each: a body that does not inflate, inflated text that is not
// JSON, then fields that are absent, of the wrong type or out of range, such as a count of 0.
// After those come ids that are well formed but unknown.
INSTANTIATE_TEST_SUITE_P(
    PayOrders, BadOrderRequest,
    ::testing::Values(
        BadOrderCase{"NotDeflate", kCreate, std::nullopt, R"({"P":{}})", "请求格式错误: body"},
        BadOrderCase{"NotJson", kCreate, "{P:", "", "请求格式错误: JSON"},
        BadOrderCase{"NoUid", kCreate, R"({"P":{"id":1,"count":1}})", "", "参数错误: uid"},
        BadOrderCase{"UidNotText", kCreate, R"({"P":{"uid":1001,"id":1,"count":1}})", "",
                     "参数错误: uid"},
        BadOrderCase{"IdNotANumber", kCreate, R"({"P":{"uid":"1","id":"1","count":1}})", "",
                     "参数错误: id"},
        BadOrderCase{"NoCount", kCreate, R"({"P":{"uid":"1","id":1}})", "", "参数错误: count"},
        BadOrderCase{"CountBelowOne", kCreate, R"({"P":{"uid":"1","id":1,"count":0}})", "",
                     "参数错误: count"},
        BadOrderCase{"UnknownProduct", kCreate, R"({"P":{"uid":"1","id":99,"count":1}})", "",
                     "商品不存在"},
        BadOrderCase{"ListWithoutUid", "/api/order/getlist", R"({"P":{"appId":"a"}})", "",
                     "参数错误: uid"},
        BadOrderCase{"PayResultUidNotText", "/api/order/getpayresult", R"({"P":{"uid":[1]}})", "",
                     "参数错误: uid"},
        BadOrderCase{"UnknownOrderPaid", "/sandbox/paid", std::nullopt, R"({"orderId":"nope"})",
                     "订单不存在"},
        BadOrderCase{"PaidWithoutOrderId", "/sandbox/paid", std::nullopt, "[1]",
                     "参数错误: orderId"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PayOrderServerTest, AnOrderForAnUnknownProductTellsTheCallerNothing) {
  ZGamePayOrder ghost = Products().at(0);
  // The product is real except for its id, so the server refuses to create the order. The flow
  // ends there: the caller gets a null answer, the host is not asked to pay and no row is written.
  ghost.ID = 99;
  EXPECT_EQ(Pay(ghost, 1), "none");
  EXPECT_TRUE(hosted_.Calls("order").empty());
  EXPECT_TRUE(OrderRows().empty());
}

}  // namespace
}  // namespace xq
