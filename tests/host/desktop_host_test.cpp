/*
 * Calls the desktop host's functions by name, as the game does, and checks what comes back
 * directly and what reaches the callback proxy. Direct results are returned by the call, while
 * callbacks and events are delivered from the host's own thread and recorded with their time. Time
 * is the fixture's own clock, which a test moves by hand, so delays take no real waiting. A JSON
 * script given to the fixture replaces default answers, and the journal keeps a line for calls,
 * answers and events alike.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/json/jtoken.h"
#include "host/host_script.h"
#include "runtime/core/device_id.h"
#include "runtime/core/log.h"
#include "tests/host/host_fixture.h"

namespace xq::testing {
namespace {

std::string Text(const rt::HostValue& value) {
  return rt::HostText(value);
}

TEST(DesktopHostLookup, NamesItsClassesAndMapsTheNumberedFunctions) {
  HostFixture f(R"({"unmap": ["review"]})");
  EXPECT_EQ(Text(f.Static("xiangqi.AppActivity", "getV", {int32_t{2}})), "DesktopNative");
  EXPECT_EQ(Text(f.Static("DesktopNative", "getV", {int32_t{3}})), "DesktopCallback");
  // A number without a function answers with the empty text instead of failing, so callers can
  // probe for what the host offers.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "ins"},   {1, "setCallback"}, {6, "getDeviceInfo"},     {7, ""}, {8, ""}, {9, ""},
      {10, "init"}, {18, ""},           {50, "fetchAppLinkData"}, {51, ""}};
  for (const auto& [number, name] : cases) {
    EXPECT_EQ(Text(f.Static("DesktopNative", "getFunc", {number})), name) << number;
  }
}

// One call and the exact JSON text it must produce. The argument types matter as much as their
// values, since the host receives them as a variant.
struct CallbackCase {
  const char* method;
  rt::HostArgs args;
  std::string answer;  // "<id>" stands for the host's own device id
};

TEST(DesktopHostAnswers, CallbackFunctionsAnswerFromTheHostsThread) {
  HostFixture f;
  // The integer among each row's arguments is its callback id and must equal the row's position
  // counted from 1, because the loop below compares it with i + 1. A row added in the middle means
  // renumbering those after it. Its place in the arguments differs: savePhoto takes it first,
  // login last.
  const std::vector<CallbackCase> cases = {
      {"init",
       {int32_t{1}},
       R"({"Config":{"CanAutoLogin":true,"UseKavo":false,"TypeName":"desktop","KavoAppID":"xiangqi-desktop",)"
       R"("SupportQuit":true,"SupportReview":true},"LoginData":null})"},
      {"login",
       {std::string(R"({"deviceid":"d9"})"), int32_t{2}},
       R"({"type":"visitor","deviceid":"d9"})"},
      {"login", {std::string("{}"), int32_t{3}}, R"({"type":"visitor","deviceid":"<id>"})"},
      {"order",
       {std::string(R"({"orderId":"o1"})"), int32_t{4}},
       R"({"Status":true,"orderId":"o1"})"},
      {"restore", {std::string("{}"), int32_t{5}}, R"({"Status":false})"},
      {"savePhoto", {int32_t{6}, std::string("a.png"), rt::HostBytes{1, 2}}, R"({"Status":false})"},
      {"downloadCloudArchive", {std::string("save"), int32_t{7}}, R"({"Status":false})"},
      {"fetchAppLinkData", {int32_t{8}}, R"({"Status":false})"},
  };
  for (const CallbackCase& c : cases) f.Call(c.method, c.args);
  const std::vector<Received> got = f.proxy->Taken();
  ASSERT_EQ(got.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string expected = cases[i].answer;
    // The device id is made at run time, so it is put in here. It is used only when login brings
    // no id of its own; d9 in the second row is passed back as given.
    if (const auto at = expected.find("<id>"); at != std::string::npos) {
      expected.replace(at, 4, f.host().DeviceId());
    }
    EXPECT_EQ(got[i].what, std::to_string(i + 1));
    EXPECT_EQ(got[i].content, expected) << cases[i].method;
    // Callbacks must not run inside the call that asked for them, so the receiving side has to
    // cope with another thread.
    EXPECT_NE(got[i].thread, std::this_thread::get_id()) << cases[i].method;
  }
}

TEST(DesktopHostAnswers, AdvertsStartAndFinishAsTheirKindDoes) {
  HostFixture f;
  // The two integers are the callback ids for the start and the finish. A video finishes after 2
  // seconds, the inter kind finishes at once and a banner never does, so 6 is not expected
  // anywhere.
  f.Call("showVideoAds", {std::string(""), int32_t{1}, int32_t{2}});
  f.Call("showInterAds", {std::string(""), int32_t{3}, int32_t{4}});
  f.Call("showBannerAds", {std::string(""), int32_t{5}, int32_t{6}});
  f.AdvanceTo(1.9);
  std::vector<std::string> seen;
  for (const Received& r : f.proxy->Taken()) seen.push_back(r.what + " " + r.content);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 {}", "3 {}", R"(4 {"Status":true})", "5 {}"}));
  f.AdvanceTo(2);
  // Taken returns all that was received so far and does not clear it, so the four earlier entries
  // are still in front.
  const std::vector<Received> all = f.proxy->Taken();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.back().what + " " + all.back().content, R"(2 {"Status":true})");
  EXPECT_EQ(all.back().at, 2);
}

TEST(DesktopHostAnswers, DirectResultsByDefaultAndScripted) {
  HostFixture plain;
  EXPECT_EQ(Text(plain.Call("getPkgType")), "desktop");
  EXPECT_EQ(Text(plain.Call("getChannelName")), "desktop");
  EXPECT_EQ(Text(plain.Call("getDeviceID")), plain.host().DeviceId());
  EXPECT_EQ(Text(plain.Call("getDeviceInfo")), R"({"os":"linux","model":"desktop"})");
  EXPECT_EQ(std::get<bool>(plain.Call("isVideoAdsReady", {std::string("")})), true);

  // A scripted value is written as JSON, except that a plain string comes without quotes, while
  // text is passed on untouched with its spaces. The boolean must keep its type, as std::get would
  // throw on a text.
  HostFixture scripted(
      R"({"answers": {"getPkgType": {"value": "p"}, "getDeviceInfo": {"value": {"a": 1}},
      "getDeviceID": {"text": " x "}, "isVideoAdsReady": {"value": false}}})");
  EXPECT_EQ(Text(scripted.Call("getPkgType")), "p");
  EXPECT_EQ(Text(scripted.Call("getDeviceInfo")), R"({"a":1})");
  EXPECT_EQ(Text(scripted.Call("getDeviceID")), " x ");
  EXPECT_EQ(std::get<bool>(scripted.Call("isVideoAdsReady", {std::string("")})), false);
}

// Three ways to script an answer: late, not at all, and twice for the same callback id. Before the
// clock moves only the doubled answer is there, which makes two; the late one follows at 0.5 and
// id 2 is missing for good.
TEST(DesktopHostAnswers, ScriptedDelaysNeverAndTwice) {
  HostFixture f(R"({"answers": {"restore": {"text": "late", "delay": 0.5},
      "order": {"never": true}, "connectSNS": {"value": {"Status": true}, "twice": true}}})");
  f.Call("restore", {std::string("{}"), int32_t{1}});
  f.Call("order", {std::string("{}"), int32_t{2}});
  f.Call("connectSNS", {std::string("brenik"), int32_t{3}});
  EXPECT_EQ(f.proxy->Taken().size(), 2u);
  f.AdvanceTo(0.5);
  std::vector<std::string> seen;
  for (const Received& r : f.proxy->Taken()) seen.push_back(r.what + " " + r.content);
  EXPECT_EQ(seen,
            (std::vector<std::string>{R"(3 {"Status":true})", R"(3 {"Status":true})", "1 late"}));
}

TEST(DesktopHostEvents, LogoutAndRaisedEventsComeFromTheHostsThread) {
  HostFixture f;
  f.Call("logout");
  f.host().RaiseEvent("IAP.Result", R"({"ok":1})");
  // The events are delivered on another thread, so the test waits for the host to finish before it
  // reads what arrived.
  f.host().WaitIdle();
  const std::vector<Received> got = f.proxy->Taken();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].what + " " + got[0].content, "User.Logout {}");
  EXPECT_EQ(got[1].what + " " + got[1].content, R"(IAP.Result {"ok":1})");
  EXPECT_NE(got[1].thread, std::this_thread::get_id());
}

TEST(DesktopHostJournal, EveryCallAnswerAndEventIsWrittenAsJsonLines) {
  HostFixture f;
  DesktopHostOptions options = f.Options("");
  options.journalFile = f.folder / "logs" / "journal.jsonl";
  // Making the host again with the journal file set starts a new journal, which is why the first
  // line below is setCallback at time 0. The clock is moved only after that.
  f.Make(options);
  f.now = 0.5;
  f.Call("login", {std::string("{}"), int32_t{3}});
  f.Call("reportEvent", {std::string("a"), rt::HostMap{{{"k", {rt::HostBoxKind::Integer, "1"}}}}});
  f.now = 1;
  f.host().RaiseEvent("User.Logout", "{}");
  f.host().WaitIdle();

  std::ifstream in(*options.journalFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<JObjectPtr> journal = f.host().Journal();
  // The file and the journal in memory must agree line by line, so one entry can never spread over
  // several lines.
  ASSERT_EQ(lines.size(), journal.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], journal[i]->ToString());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], R"({"t":0,"call":"setCallback","args":[{"callback":"DesktopCallback"}]})");
  // Arguments keep their JSON type: the text is quoted even when it holds JSON itself, the
  // callback id stays a number.
  EXPECT_EQ(lines[1], R"({"t":0.5,"call":"login","args":["{}",3]})");
  // The answer is JSON text inside a JSON line, so its quotes are escaped. The expectation is cut
  // in two to let the run's device id in.
  EXPECT_EQ(lines[2], R"({"t":0.5,"callback":3,"content":"{\"type\":\"visitor\",\"deviceid\":\")" +
                          f.host().DeviceId() + R"(\"}"})");
  // A boxed map value is written with its kind and its text, so an integer 1 can be told from the
  // text 1. This call has no callback and leaves just the one line.
  EXPECT_EQ(lines[3], R"({"t":0.5,"call":"reportEvent","args":["a",{"k":{"Integer":"1"}}]})");
  EXPECT_EQ(lines[4], R"({"t":1,"event":"User.Logout","content":"{}"})");
}

TEST(DesktopHostDeviceId, KeptPerDataFolderAndAFileWithoutAnIdIsReplaced) {
  HostFixture f;
  const std::string first = f.host().DeviceId();
  EXPECT_TRUE(rt::IsUuid(first));
  // A second host over the same folder must read the stored id back instead of making a new one.
  f.Make(f.Options(""));
  EXPECT_EQ(f.host().DeviceId(), first);

  // The broken file is noticed when the next host is made, not by the running one. The log sink is
  // swapped only around that step and put back before any check can end the test.
  std::ofstream(f.folder / "host" / "device_id") << "not an id";
  auto capture = std::make_shared<rt::CaptureSink>();
  const auto previous = rt::Log::SetSink(capture);
  f.Make(f.Options(""));
  rt::Log::SetSink(previous);
  EXPECT_TRUE(rt::IsUuid(f.host().DeviceId()));
  EXPECT_NE(f.host().DeviceId(), first);
  EXPECT_TRUE(capture->Has("holds no UUID"));
  // The warning may speak of the file, but the new id must not appear in any log line.
  for (const rt::LogLine& line : capture->Lines()) {
    EXPECT_EQ(line.text.find(f.host().DeviceId()), std::string::npos);
  }
}

TEST(DesktopHostPages, OnlyWebAddressesOpenAndOnlyWhenAllowed) {
  HostFixture closed;
  closed.Call("openWebView", {std::string("https://example.com/a")});
  EXPECT_TRUE(closed.opened.empty());
  // A call that opens nothing is still journalled, so a script can see that the page was asked
  // for.
  EXPECT_EQ(closed.host().Journal().back()->ToString(),
            R"({"t":0,"call":"openWebView","args":["https://example.com/a"]})");

  HostFixture open(R"({"options": {"reviewUrl": "https://store.example/review"}})", true);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/a",
                          "HTTP://example.com/b", "http://"}) {
    open.Call("openWebView", {std::string(url)});
  }
  open.Call("review");
  open.Call("openUserCenter");  // no page by default
  EXPECT_EQ(open.opened, (std::vector<std::string>{"https://example.com/a", "HTTP://example.com/b",
                                                   "https://store.example/review"}));
}

// The answer is due at 100 and the clock is never moved, so a host that waited for its queue
// before stopping would hang here.
TEST(DesktopHostWorker, ItStopsWithTheHostAndDropsWhatWasWaiting) {
  auto f =
      std::make_unique<HostFixture>(R"({"answers": {"restore": {"text": "x", "delay": 100}}})");
  f->Call("restore", {std::string("{}"), int32_t{1}});
  // This copy keeps the proxy alive after the fixture is gone, so the test can still look at what
  // it received.
  const auto proxy = f->proxy;
  f.reset();  // joins the host's thread without waiting for the answer
  EXPECT_TRUE(proxy->Taken().empty());
}

}  // namespace
}  // namespace xq::testing
