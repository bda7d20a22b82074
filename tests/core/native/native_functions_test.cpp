/*
 * Tests the native module's calls to the host and what comes back from it. A test starts a
 * HostedClient, often with a script that sets the host's answers, makes a call and steps frames
 * until the result is in. An answer needs two frames from call to callback, while a raised event
 * reaches its listeners in one. What was sent is read from the host's journal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/storage/player_prefs_aes.h"
#include "runtime/core/application.h"
#include "runtime/core/world.h"
#include "tests/core/native/hosted_client.h"

namespace xq::testing {
namespace {

// The id is pasted into the JSON as it is, so it must hold no quotes or backslashes.
std::string DeviceIdScript(const std::string& id) {
  return R"({"answers": {"getDeviceID": {"value": ")" + id + R"("}}})";
}

struct DeviceIdCase {
  const char* hostId;
  const char* expected;  // "engine": the engine's own id
};

class NativeDeviceId : public ::testing::TestWithParam<DeviceIdCase> {};

// Blanks go from inside the id as well as from its ends: " ab c " becomes "abc". The result is
// also kept under "UDID", whichever side it came from.
TEST_P(NativeDeviceId, BlanksGoAndUnusableIdsGiveTheEnginesOwn) {
  HostedClient hosted(DeviceIdScript(GetParam().hostId));
  hosted.StartAndWait();
  const std::string expected = std::string(GetParam().expected) == "engine"
                                   ? rt::Application::deviceUniqueIdentifier()
                                   : GetParam().expected;
  EXPECT_EQ(hosted.native().GetDeviceID(), expected);
  EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), expected);
  // The device id must not show up in a log line. An empty id would fail here too, because an
  // empty string is found at position 0 of every text.
  for (const rt::LogLine& line : hosted.world().Logs()) {
    EXPECT_EQ(line.text.find(expected), std::string::npos) << line.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Native, NativeDeviceId,
    ::testing::Values(DeviceIdCase{" ab c ", "abc"}, DeviceIdCase{"", "engine"},
                      DeviceIdCase{"   ", "engine"},
                      DeviceIdCase{"00000000-0000-0000-0000-000000000000", "engine"}));

// Two clients run one after the other on the same data folder, with hosts that offer different
// ids. The second must report "first-id" from the store.
TEST(NativeDeviceIdStore, TheStoredIdWinsOverTheHostOnLaterStarts) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("native-udid-" + std::to_string(::getpid()));
  // Clears what an interrupted run with the same process id may have left, since a stored id would
  // decide the first start.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    HostedClient first(DeviceIdScript("first-id"), data.string());
    first.StartAndWait();
    EXPECT_EQ(first.native().GetDeviceID(), "first-id");
  }
  {
    HostedClient second(DeviceIdScript("second-id"), data.string());
    second.StartAndWait();
    EXPECT_EQ(second.native().GetDeviceID(), "first-id");
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), "first-id");
    // The stored id is not just preferred: the host is not even asked.
    EXPECT_TRUE(second.Calls("getDeviceID").empty());
  }
  std::filesystem::remove_all(data);
}

TEST(NativeEvents, EveryListenerRunsInOrderUntilRemoved) {
  HostedClient hosted;
  hosted.StartAndWait();
  std::vector<std::string> heard;
  NativeModule& native = hosted.native();
  // The returned handle is kept because RemoveEvent needs it to tell this listener from the others
  // of the same event.
  const auto first = native.RegisterEvent("IAP.Update", [&](const JObjectPtr& content) {
    heard.push_back("first " + (content ? content->ToString() : "none"));
  });
  native.RegisterEvent("IAP.Update", [&](const JObjectPtr&) { heard.push_back("second"); });
  // The exception is caught and logged as an error, so it neither ends the frame nor reaches the
  // test.
  native.RegisterEvent("IAP.Update",
                       [](const JObjectPtr&) { throw std::runtime_error("bad listener"); });
  hosted.host().RaiseEvent("IAP.Update", R"({"p":1})");
  hosted.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{R"(first {"p":1})", "second"}));
  EXPECT_TRUE(hosted.world().HasLog("bad listener", rt::LogLevel::Error));

  heard.clear();
  native.RemoveEvent("IAP.Update", first);
  // Content that does not parse still raises the event, so the second listener runs although the
  // text is no JSON.
  hosted.host().RaiseEvent("IAP.Update", "not json");
  hosted.Step();
  EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST(NativeEvents, AConfigurationUpdateLandsInTheNextFrame) {
  HostedClient hosted;
  hosted.StartAndWait();
  hosted.host().RaiseEvent("Config.Update", R"({"GameTip": "hello"})");
  // The host has finished sending here, yet the configuration is unchanged: the event waits for
  // the main thread's next frame. The world is stepped directly below so that exactly one frame
  // lies between the two checks.
  hosted.host().WaitIdle();
  EXPECT_EQ(hosted.client().Config->GameTip, "");
  hosted.world().Step();
  EXPECT_EQ(hosted.client().Config->GameTip, "hello");
}

TEST(NativeEvents, LogoutGoesThroughTheHostAndComesBackAsAnEvent) {
  HostedClient hosted;
  hosted.StartAndWait();
  int logouts = 0;
  hosted.native().RegisterEvent("User.Logout", [&](const JObjectPtr&) { ++logouts; });
  hosted.native().Logout();
  // One step is enough: it first waits for the host to handle the call and raise the event, then
  // runs the frame that delivers it.
  hosted.Step();
  EXPECT_EQ(hosted.Calls("logout").size(), 1u);
  EXPECT_EQ(logouts, 1);
}

// Two lookups can fail, each with its own message: a name the module's table does not have, and a
// name it has but the host does not, as the script brings about for "review".
TEST(NativeLookups, AFunctionTheTableOrTheHostLacksThrowsAndSendsNothing) {
  HostedClient hosted(R"({"unmap": ["review"]})");
  hosted.StartAndWait();
  // Counted after the start, because start-up makes journaled calls of its own.
  const auto journaled = hosted.host().Journal().size();
  try {
    hosted.native().GetFunc("flyToTheMoon");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "NativeFunc flyToTheMoon not found in dict");
  }
  try {
    hosted.native().Review();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "NativeFunc review not found");
  }
  EXPECT_EQ(hosted.host().Journal().size(), journaled);
}

TEST(NativeReports, ValuesAreBoxedByKind) {
  HostedClient hosted;
  hosted.StartAndWait();
  hosted.native().ReportEvent("empty", nullptr);
  hosted.native().ReportEvent(
      "kinds", JObject::Parse(R"({"a": 1, "b": true, "c": "x", "d": [1], "e": 1.5})"));
  const auto calls = hosted.Calls("reportEvent");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["args"]->ToString(), R"(["empty",{}])");
  EXPECT_EQ(calls[1]["args"][1]->ToString(),
            R"({"a":{"Integer":"1"},"b":{"Boolean":"true"},"c":{"String":"x"},)"
            R"("d":{"JSONArray":"[1]"},"e":{"Double":"1.5"}})");
}

TEST(NativeLogin, WithoutExtTheHostGetsAnEmptyObjectAndAnswersAVisitor) {
  HostedClient hosted;
  hosted.StartAndWait();
  std::string answer = "not yet";
  hosted.native().Login(nullptr, [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
  // The argument is the text "{}", not a JSON object, hence AsString.
  EXPECT_EQ(hosted.Calls("login").at(0)["args"][0]->AsString(), "{}");
  hosted.Step();  // the answer is taken
  EXPECT_EQ(answer, "not yet");
  hosted.Step();
  EXPECT_EQ(answer, R"({"type":"visitor","deviceid":")" + hosted.host().DeviceId() + R"("})");
}

// The callback still runs when the answer cannot be parsed; it gets a null object, so a caller has
// to check before using it.
TEST(NativeLogin, AnAnswerThatIsNotJsonGivesNone) {
  HostedClient hosted(R"({"answers": {"login": {"text": "not json"}}})");
  hosted.StartAndWait();
  std::string answer = "not yet";
  hosted.native().Login(nullptr, [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
  hosted.Step(2);
  EXPECT_EQ(answer, "none");
}

TEST(NativeAdverts, AVideoStartsThenFinishesAfterItsDelay) {
  HostedClient hosted(
      R"({"answers": {"showVideoAds": {"finish": {"value": {"Status": true}, "delay": 0.5}}}})");
  hosted.StartAndWait();
  EXPECT_TRUE(hosted.native().IsVideoAdsReady(""));
  std::vector<std::string> seen;
  hosted.native().ShowVideoAds(
      "", [&](const JObjectPtr& a) { seen.push_back("start " + a->ToString()); },
      [&](const JObjectPtr& a) { seen.push_back("finish " + a->ToString()); });
  // Two frames bring the start answer, well before the finish is due at 0.5 seconds.
  hosted.Step(2);
  EXPECT_EQ(seen, std::vector<std::string>{"start {}"});
  // Passes the 0.5 second delay and leaves time for the frames that carry the answer to its
  // callback.
  hosted.Advance(0.6);
  EXPECT_EQ(seen, (std::vector<std::string>{"start {}", R"(finish {"Status":true})"}));
}

TEST(NativePay, AnOrderSucceedsInTheSandboxAndACancelGivesNone) {
  std::string answer;
  {
    HostedClient hosted;
    hosted.StartAndWait();
    hosted.native().Order(JObject::Parse(R"({"orderId": "o-7", "price": 6})"),
                          [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
    hosted.Step(2);
    EXPECT_EQ(answer, R"({"Status":true,"orderId":"o-7"})");
  }
  {
    // "cancel" is not JSON, so the callback gets null. The variable still holds the first order's
    // success, so "none" proves that this callback ran.
    HostedClient cancelled(R"({"answers": {"order": {"text": "cancel"}}})");
    cancelled.StartAndWait();
    cancelled.native().Order(JObject::New(),
                             [&](const JObjectPtr& a) { answer = a ? a->ToString() : "none"; });
    cancelled.Step(2);
    EXPECT_EQ(answer, "none");
  }
}

TEST(NativeBackPress, TheBackKeyQuitsThroughTheHostOnAndroidOnly) {
  for (const rt::Platform platform : {rt::Platform::Desktop, rt::Platform::Android}) {
    HostedClient hosted;
    // Set before the client starts, so that start-up already runs on the platform under test.
    hosted.world().world().app().SetPlatform(platform);
    hosted.StartAndWait();
    hosted.world().Key(rt::Key::Escape);
    hosted.Step();
    const bool android = platform == rt::Platform::Android;
    EXPECT_EQ(hosted.Calls("quit").size(), android ? 1u : 0u);
    // The quit request is checked as well as the journal: on Android the key must have both
    // effects, on the desktop neither.
    EXPECT_EQ(hosted.world().QuitRequested(), android);
  }
}

}  // namespace
}  // namespace xq::testing
