/*
 * Registers the HTTP routes for products and orders and runs their work in the store. An API route
 * inflates and parses the body, has its `read` function check the parameters and return a job,
 * then waits in RunInStore while the job runs on the database. The job's Outcome, or the text of a
 * failed check, becomes the JSON answer. The paid report takes a plain JSON body instead and
 * shares only the store and answer steps.
 */
#include "server/orders/order_routes.h"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/json/log_mask.h"
#include "server/net/params.h"
#include "server/net/server_log.h"
#include "server/orders/deflate_body.h"
#include "server/orders/order_store.h"
#include "server/orders/packaged_products.h"
#include "server/user/credentials.h"

namespace xq::server {
namespace {

constexpr size_t kMaxInflatedBytes = 256 * 1024;

// A request the route cannot read; answered {"E": text}.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A set `error` decides the answer, and `result` is then not sent.
struct Outcome {
  JTokenPtr result;
  std::optional<std::string> error;
};
using StoreJob = std::function<Outcome(OrderStore&)>;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Route handlers answer at once, so the network thread waits here for the one short
// transaction a route needs.
Outcome RunInStore(StoreWriter& store, StoreJob job) {
  // Shared because both callbacks need the promise and it cannot be copied.
  auto promise = std::make_shared<std::promise<Outcome>>();
  std::future<Outcome> outcome = promise->get_future();
  store.Post(
      [promise, job = std::move(job)](Database& db) {
        OrderStore orders(db);
        // If the job throws, set_value is not reached and the promise is left for the error
        // callback to fill.
        promise->set_value(job(orders));
      },
      [promise](const std::string& error) {
        LogError("order store: " + error);
        promise->set_value({nullptr, "服务器内部错误"});
      });
  return outcome.get();
}

// Failures are told by "E" in the body and still have status 200; a success without a result is
// sent as a JSON null under "P".
HttpAnswer JsonAnswer(const Outcome& outcome) {
  JObjectPtr body = JObject::New();
  if (outcome.error)
    body->Add("E", *outcome.error);
  else
    body->Add("P", outcome.result ? outcome.result : JTokenPtr(JNull::New()));
  return {200, "application/json", body->ToString()};
}

JObjectPtr RequestParams(const HttpCall& call) {
  if (call.method != "POST") throw BadRequest("请求格式错误: POST only");
  const std::optional<std::string> text = InflateBody(call.body, kMaxInflatedBytes);
  if (!text) throw BadRequest("请求格式错误: body");
  const JObjectPtr request = JObject::OptParse(*text, nullptr);
  if (!request) throw BadRequest("请求格式错误: JSON");
  // Null when "P" is not an object; Params reads that as empty, so the client is told which
  // parameter is missing.
  return request["P"]->GetObject();
}

// One game-center route: `read` checks the parameters and names the store's work.
HttpHandler ApiRoute(StoreWriter& store, std::string action,
                     std::function<StoreJob(const Params&)> read) {
  return [&store, action = std::move(action), read = std::move(read)](const HttpCall& call) {
    // Declared outside the try so that the log line can show the parameters after a failed check;
    // still null if the body could not be read.
    JObjectPtr params;
    Outcome outcome;
    try {
      params = RequestParams(call);
      // `read` runs before anything is posted, so a bad parameter never reaches the store.
      outcome = RunInStore(store, read(Params(params)));
    } catch (const BadRequest& e) {
      outcome.error = e.what();
    } catch (const ParamError& e) {
      outcome.error = e.what();
    }
    LogInfo("HTTP " + call.path + " P:" + MaskedLogText(action, params) +
            (outcome.error ? " -> E:" + *outcome.error : " -> ok"));
    return JsonAnswer(outcome);
  };
}

int64_t Count(const Params& params) {
  const int64_t count = params.Long("count");
  // Zero and negative counts get the same error as a missing one.
  if (count < 1) throw ParamError("count");
  return count;
}

StoreJob GetList(const Params& params) {
  // Called only for its check: it throws when "uid" is missing or not a string, and the list
  // itself does not depend on the value.
  params.String("uid");
  return [](OrderStore& orders) { return Outcome{orders.Products(), std::nullopt}; };
}

StoreJob GetPayResult(const Params& params) {
  // The capture is evaluated now, not in the job, so a bad "uid" throws here; the job owns its
  // copy and does not need `params` later.
  return [uid = params.String("uid")](OrderStore& orders) {
    return Outcome{orders.PaidUndelivered(uid), std::nullopt};
  };
}

StoreJob CreateOrder(const Params& params, const std::string& notify) {
  // All three parameters are read and checked while the job is being built, before the store is
  // involved.
  return [uid = params.String("uid"), id = params.Long("id"), count = Count(params),
          notify](OrderStore& orders) {
    // An unknown product ends the job before an order is created.
    const JObjectPtr product = orders.Product(id);
    if (!product) return Outcome{nullptr, "商品不存在"};
    const std::string orderId = NewToken();
    orders.Create(orderId, uid, id, count, Now());
    JObjectPtr ext = JObject::New();
    ext->Add("notify", notify);
    JObjectPtr result = JObject::New();
    result->Add("usPrice", product["usPrice"]);
    result->Add("cnPrice", product["cnPrice"]);
    result->Add("orderId", orderId);
    // Carries the address for the paid report back to the caller along with the order.
    result->Add("ext", ext);
    return Outcome{result, std::nullopt};
  };
}

// The payment platform's report of a paid order; only from this machine.
HttpAnswer SandboxPaid(StoreWriter& store, const HttpCall& call) {
  if (!call.fromLoopback) return {403, "text/plain", "forbidden"};
  Outcome outcome;
  // A method other than POST leaves the body null, so it gets the same error as a missing orderId.
  const JObjectPtr body = call.method == "POST" ? JObject::OptParse(call.body, nullptr) : nullptr;
  const JTokenPtr orderId = body ? body["orderId"] : nullptr;
  if (!orderId || !orderId->IsString()) {
    outcome.error = "参数错误: orderId";
  } else {
    outcome = RunInStore(store, [id = orderId->AsString()](OrderStore& orders) {
      const OrderStore::PaidReport report = orders.MarkPaid(id, Now());
      if (report == OrderStore::PaidReport::Unknown) return Outcome{nullptr, "订单不存在"};
      JObjectPtr result = JObject::New();
      result->Add("orderId", id);
      // False when the order is known but this report did not mark it, so a caller can tell that
      // nothing was changed.
      result->Add("changed", report == OrderStore::PaidReport::Marked);
      return Outcome{result, std::nullopt};
    });
  }
  LogInfo("HTTP /sandbox/paid" + (outcome.error ? " -> E:" + *outcome.error : " -> ok"));
  return JsonAnswer(outcome);
}

}  // namespace

// The routes keep a reference to `store`, which must therefore outlive them.
void AddOrderRoutes(HttpRoutes& routes, StoreWriter& store, std::function<uint16_t()> httpPort) {
  // Posted before any route exists, so the seeding is queued ahead of the routes' jobs; a failure
  // is logged and the routes are added all the same.
  store.Post([](Database& db) { OrderStore(db).SeedProducts(kPackagedProducts); },
             [](const std::string& error) { LogError("products not seeded: " + error); });
  routes.Add("/api/order/getlist", ApiRoute(store, "Order.GetList", GetList));
  routes.Add("/api/order/getpayresult", ApiRoute(store, "Order.GetPayResult", GetPayResult));
  routes.Add("/api/order/createorder",
             ApiRoute(store, "Order.CreateOrder", [httpPort](const Params& params) {
               // The port is asked for on each order rather than at registration, so it need not
               // be known yet when the routes are added.
               return CreateOrder(
                   params, "http://127.0.0.1:" + std::to_string(httpPort()) + "/sandbox/paid");
             }));
  routes.Add("/sandbox/paid", [&store](const HttpCall& call) { return SandboxPaid(store, call); });
}

}  // namespace xq::server
