/*
 * Serves the house adverts over HTTP. A form handler checks the request, picks an advert, asks the
 * store about the device and wraps the result as JSON; a check that fails throws Refusal, which
 * FormRoute turns into an answer with code 0. The database is reached through InStore, which posts
 * a job and blocks until its result is there. Both form routes digest the device id in the same
 * way, so a claim stored by one is found by the other.
 */
#include "server/adverts/advert_routes.h"

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/json/jtoken.h"
#include "server/adverts/form_body.h"
#include "server/net/server_log.h"
#include "server/user/credentials.h"

namespace xq::server {
namespace {

constexpr const char* kPicturesPath = "/api/Adv/pictures/";

// A request the service refuses; its text is the answer's "msg".
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Form = std::map<std::string, std::string>;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

HttpAnswer Answer(int code, const std::string& msg, JTokenPtr data) {
  const JObjectPtr body = JObject::New();
  body->Add("code", code);
  body->Add("msg", msg);
  body->Add("data", data ? data : JTokenPtr(JNull::New()));
  return {200, "application/json", body->ToString()};
}

// The checked form of a request from a known app and a named device.
Form ReadForm(const HttpCall& call, const AdvertCatalogue& catalogue) {
  if (call.method != "POST") throw Refusal("请求格式错误: POST only");
  std::optional<Form> form = ParseFormBody(call.body);
  if (!form) throw Refusal("请求格式错误: form");
  // operator[] adds an empty text for a field that was not sent, so a missing app_id is looked up
  // as "", which a loaded catalogue does not hold because Load refuses empty names.
  if (!catalogue.KnowsApp((*form)["app_id"])) throw Refusal("未知的应用");
  if ((*form)["udid"].empty()) throw Refusal("参数错误: udid");
  return std::move(*form);
}

// The whole text must be a number: "12x" stops with `used` at 2 of 3 characters and is refused,
// and a number too large for 64 bits throws and leaves `used` at 0. The result refers into the
// catalogue, not into the form.
const HouseAdvert& AdvertOf(Form& form, const AdvertCatalogue& catalogue) {
  const std::string& text = form["adv_id"];
  size_t used = 0;
  int64_t id = 0;
  try {
    id = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (text.empty() || used != text.size()) throw Refusal("参数错误: adv_id");
  const HouseAdvert* advert = catalogue.Find(id);
  if (!advert) throw Refusal("广告不存在");
  return *advert;
}

// Route handlers answer at once, so the network thread waits for the one short statement.
template <class T>
T InStore(StoreWriter& store, std::function<T(Database&)> job) {
  // Both callbacks need the promise and std::function must be copyable, hence the shared pointer.
  // A promise takes one value only: a job that throws leaves it unset, so the error callback can
  // still fill it with nullopt, which becomes a Refusal on the waiting thread.
  auto promise = std::make_shared<std::promise<std::optional<T>>>();
  auto result = promise->get_future();
  store.Post([promise, job = std::move(job)](Database& db) { promise->set_value(job(db)); },
             [promise](const std::string& error) {
               LogError("advert store: " + error);
               promise->set_value(std::nullopt);
             });
  std::optional<T> value = result.get();
  if (!value) throw Refusal("服务器内部错误");
  return std::move(*value);
}

bool Claimed(Database& db, const std::string& device, int32_t advert) {
  Statement query =
      db.Prepare("SELECT 1 FROM advert_claims WHERE device_digest = ? AND advert_id = ?");
  query.Bind(1, device).Bind(2, advert);
  return query.Step();
}

JObjectPtr AdvertJson(const HouseAdvert& advert, const std::string& base, bool rewarded) {
  const JObjectPtr data = JObject::New();
  data->Add("id", advert.id);
  data->Add("type", advert.type);
  data->Add("url", advert.url);
  data->Add("img", base + kPicturesPath + advert.picture);
  data->Add("rewarded", rewarded);
  return data;
}

// Answers a form route; refusals become {"code": 0, "msg"}.
HttpHandler FormRoute(const char* path, std::function<HttpAnswer(const HttpCall&)> handle) {
  // `path` is kept as a bare pointer, so it must outlive the handler, as a string literal does.
  // Exceptions other than Refusal pass through to the caller unlogged here.
  return [path, handle = std::move(handle)](const HttpCall& call) {
    HttpAnswer answer;
    std::string outcome = "ok";
    try {
      answer = handle(call);
    } catch (const Refusal& e) {
      answer = Answer(0, e.what(), nullptr);
      outcome = std::string("refused: ") + e.what();
    }
    LogInfo(std::string("HTTP ") + path + " -> " + outcome);
    return answer;
  };
}

}  // namespace

void AddAdvertRoutes(HttpRoutes& routes, StoreWriter& store,
                     std::shared_ptr<const AdvertCatalogue> catalogue,
                     std::function<uint16_t()> httpPort) {
  auto turn = std::make_shared<std::atomic<size_t>>(0);
  routes.Add(
      "/api/Adv/get_adv",
      FormRoute("/api/Adv/get_adv", [&store, catalogue, httpPort, turn](const HttpCall& call) {
        Form form = ReadForm(call, *catalogue);
        // One counter serves all devices and moves on only after the form was accepted. With 3
        // adverts, successive requests get indexes 0, 1, 2 and 0 again; the atomic step keeps two
        // requests from taking the same turn.
        const HouseAdvert& advert =
            catalogue->adverts[turn->fetch_add(1) % catalogue->adverts.size()];
        const bool rewarded =
            InStore<bool>(store, [device = Digest(form["udid"]), id = advert.id](Database& db) {
              return Claimed(db, device, id);
            });
        const std::string base = "http://127.0.0.1:" + std::to_string(httpPort());
        return Answer(1, "", AdvertJson(advert, base, rewarded));
      }));
  routes.Add("/api/Adv/get_adv_reward",
             FormRoute("/api/Adv/get_adv_reward", [&store, catalogue](const HttpCall& call) {
               Form form = ReadForm(call, *catalogue);
               const HouseAdvert& advert = AdvertOf(form, *catalogue);
               const bool stored = InStore<bool>(
                   store, [device = Digest(form["udid"]), id = advert.id](Database& db) {
                     // Looking for the row first turns a repeated claim into a plain false and so
                     // a refusal; without it the table's primary key would make the second INSERT
                     // fail as a database error.
                     if (Claimed(db, device, id)) return false;
                     db.Prepare(
                           "INSERT INTO advert_claims (device_digest, advert_id, claimed_at) "
                           "VALUES (?, ?, ?)")
                         .Bind(1, device)
                         .Bind(2, id)
                         .Bind(3, Now())
                         .Run();
                     return true;
                   });
               if (!stored) throw Refusal("奖励已经领取过了");
               const JObjectPtr data = JObject::New();
               data->Add("reward", true);
               return Answer(1, "", data);
             }));
  for (const HouseAdvert& advert : catalogue->adverts) {
    // `bytes` points into the catalogue, so the handler also captures the shared pointer that
    // keeps the catalogue alive. The path is built from the same prefix and file name as "img" in
    // AdvertJson, and the two must stay alike.
    routes.Add(kPicturesPath + advert.picture,
               [catalogue, bytes = &advert.pictureBytes](const HttpCall& call) {
                 if (call.method != "GET") return HttpAnswer{405, "text/plain", "GET only"};
                 return HttpAnswer{200, "image/png", *bytes};
               });
  }
}

}  // namespace xq::server
