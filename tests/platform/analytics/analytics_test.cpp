/*
 * Follows analytics from the event catalogue to what leaves the client. Event tests trigger a
 * StatEvent on a hosted client and read the "reportEvent" calls back from the host's journal, so
 * ids, parameter types and order are checked as the host sees them. The account test goes further,
 * to a test HTTP server whose received bodies are inflated and read as log records. A client has
 * to be started and waited for before events are triggered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/account/account_link.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/http/curl_http_backend.h"
#include "platform/analytics/analytics_module.h"
#include "platform/analytics/stat_event.h"
#include "platform/gamecenter/raw_deflate.h"
#include "platform/gamecenter/zgame_center.h"
#include "tests/core/native/hosted_client.h"
#include "tests/support/gamecenter/gamecenter_test_server.h"

namespace xq {

enum class OnlineGameMode { Normal5, Rank };
// Gives the text under which an enum parameter travels: Normal5 in a StatParams reaches the host
// as the String "Normal5", not as a number.
std::string_view EnumName(OnlineGameMode mode) {
  return mode == OnlineGameMode::Normal5 ? "Normal5" : "Rank";
}

namespace {

using testing::HostedClient;

// Takes argument 0 of each journaled report, in the order the host was called, so comparing the
// result also checks order and duplicates.
std::vector<std::string> ReportedIds(const HostedClient& hosted) {
  std::vector<std::string> ids;
  for (const JObjectPtr& call : hosted.Calls("reportEvent"))
    ids.push_back(call["args"][0]->AsString());
  return ids;
}

TEST(StatEventCatalogue, ListsEveryEventOnceInOrderAndEachReportsItsOwnId) {
  const auto& all = StatEvent::All();
  ASSERT_EQ(all.size(), 142u);
  // A set drops repeats, so its size equals the list's only if no two events share an id.
  std::set<std::string_view> distinct;
  for (const StatEvent* event : all) distinct.insert(event->Id());
  EXPECT_EQ(distinct.size(), 142u);
  EXPECT_EQ(all.front()->Id(), "获取铜币");
  // Compares addresses: the list must point at the named static object itself, not at a copy with
  // the same id.
  EXPECT_EQ(all[24], &StatEvent::联机对战_开战);
  EXPECT_EQ(StatEvent::联机对战_开战.Id(), "联机对战_开战");
  EXPECT_EQ(all.back()->Id(), "首充礼包_购买");

  HostedClient hosted;
  hosted.StartAndWait();
  std::vector<std::string> expected;
  for (const StatEvent* event : all) {
    event->Trigger();
    expected.emplace_back(event->Id());
  }
  EXPECT_EQ(ReportedIds(hosted), expected);
  // An event triggered without parameters still sends a map, an empty one, as its second argument.
  EXPECT_EQ(hosted.Calls("reportEvent").back()["args"][1]->ToString(), "{}");
}

struct ParamCase {
  const char* name;
  StatParams params;
  const char* map;  // the host's map as journaled; "none" when nothing is sent
};

class StatEventParams : public ::testing::TestWithParam<ParamCase> {};

TEST_P(StatEventParams, ReachTheHostCleanedAndInOrder) {
  const ParamCase& c = GetParam();
  HostedClient hosted;
  hosted.StartAndWait();
  StatEvent::联机对战_开战.Trigger(c.params);
  const auto calls = hosted.Calls("reportEvent");
  // One null parameter drops the whole event, the good parameters with it, and leaves a log line
  // that names the event.
  if (std::string(c.map) == "none") {
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(hosted.world().HasLog("联机对战_开战_打点参数有误"));
    return;
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["args"][0]->AsString(), "联机对战_开战");
  EXPECT_EQ(calls[0]["args"][1]->ToString(), c.map);
  EXPECT_FALSE(hosted.world().HasLog("打点参数有误"));
}

// The type sent depends on the value: bools become the Strings "True" and "False", and small
// integers of any width become Integer. 1 << 40 is 1099511627776, too wide for 32 bits, so it goes
// out as a Double. An empty list is valid and is sent, unlike a list that holds a null.
INSTANTIATE_TEST_SUITE_P(
    Analytics, StatEventParams,
    ::testing::Values(
        ParamCase{
            "EveryKind",
            {{"mode", OnlineGameMode::Normal5}, {"on", true}, {"n", 3}, {"f", 0.5}, {"s", "a"}},
            R"({"mode":{"String":"Normal5"},"on":{"String":"True"},"n":{"Integer":"3"},)"
            R"("f":{"Double":"0.5"},"s":{"String":"a"}})"},
        ParamCase{"WideIntegers",
                  {{"off", false}, {"big", int64_t{1} << 40}, {"u", uint16_t{7}}},
                  R"({"off":{"String":"False"},"big":{"Double":"1099511627776"},)"
                  R"("u":{"Integer":"7"}})"},
        ParamCase{"Empty", {}, "{}"},
        ParamCase{"OneNull", {{"mode", OnlineGameMode::Rank}, {"x", nullptr}, {"n", 1}}, "none"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AnalyticsIdentity, PkgVersionIsTheVersionCodeAndThePatchCode) {
  HostedClient hosted;
  hosted.StartAndWait();
  hosted.client().Config->VersionCode = 57;
  hosted.client().Config->ZGameAppID = "app-9";
  // The patch code comes from the callback and the version code from the client's config, so 57
  // and 3 join to "57.3".
  const AnalytcsModule::ZGameConfig identity([] { return 3; });
  EXPECT_EQ(identity.PkgVersion(), "57.3");
  EXPECT_EQ(identity.AppID(), "app-9");
  EXPECT_EQ(identity.UDID(), hosted.native().GetDeviceID());
  EXPECT_EQ(identity.PkgType(), "desktop");
  EXPECT_EQ(identity.DeviceInfo()->ToString(), R"({"os":"linux","model":"desktop"})");
}

// The upload bodies the game-center server received, inflated.
std::vector<JObjectPtr> Uploads(const test::GameCenterTestServer& server) {
  std::vector<JObjectPtr> uploads;
  for (const auto& request : server.Requests()) {
    if (request.target != "/api/report/upload") continue;
    const auto body = RawInflate(request.body);
    // A body that does not inflate is left out, so it shows up as a missing upload and not as a
    // crash.
    if (body) uploads.push_back(JObject::Parse(*body)["P"]->AsObject());
  }
  return uploads;
}

std::vector<std::string> Records(const JObjectPtr& upload, const char* key) {
  std::vector<std::string> values;
  for (const JTokenPtr& record : upload["logs"]->OptArray())
    values.push_back(record[key]->OptString("-"));
  return values;
}

TEST(AnalyticsAccount, StartUpLogsTheDeviceAndALoginLogsThePlayer) {
  test::GameCenterTestServer server;
  HostedClient hosted;
  const std::string base = server.BaseUrl();
  // Has to come before the client starts, because start-up itself sends the first upload.
  ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(), {[base] { return base; }});
  hosted.StartAndWait();
  hosted.client().Config->ZGameAppID = "app-9";  // an upload with an open record needs it
  const std::string device = hosted.native().GetDeviceID();

  // The server answers in real time while the client moves only when stepped, so each round does
  // one step and a 1 ms sleep, at most 2000 times.
  const auto waitUploads = [&](size_t count) {
    for (int i = 0; i < 2000 && Uploads(server).size() < count; ++i) {
      hosted.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Uploads(server).size() >= count;
  };
  ASSERT_TRUE(waitUploads(1));
  const JObjectPtr first = Uploads(server)[0];
  EXPECT_EQ(Records(first, "type"), (std::vector<std::string>{"open", "login"}));
  // The last record is the login. With no account set yet it carries the device id as uid and
  // "none" as name.
  EXPECT_EQ(Records(first, "uid").back(), device);
  EXPECT_EQ(Records(first, "name").back(), "none");

  AccountLink::SetAccount("1001", "Me");  // what the login module does once logged in
  hosted.Advance(6);
  ASSERT_TRUE(waitUploads(2));
  const JObjectPtr later = Uploads(server)[1];
  // A new account ends the device's session and begins another, so the batch holds a close before
  // the second open and login.
  EXPECT_EQ(Records(later, "type"), (std::vector<std::string>{"close", "open", "login"}));
  EXPECT_EQ(Records(later, "uid").back(), "1001");
  EXPECT_EQ(Records(later, "name").back(), "Me");
}

}  // namespace
}  // namespace xq
