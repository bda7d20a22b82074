/*
 * Exercises ZGameCenter from start-up to upload. Session and account events are written to log
 * files, uploads take them from there in batches, and the reply or its absence decides what stays
 * on disk. The tests look at files, log lines, callbacks and recorded requests. The client is
 * reached through static calls, which is why each test calls Configure again before Init, and
 * SetAccount comes after Init. The world's clock drives sessions, heartbeats and timeouts, while
 * waits for real sockets are bounded in real time.
 */
#include "platform/gamecenter/zgame_center.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/http/curl_http_backend.h"
#include "platform/gamecenter/raw_deflate.h"
#include "platform/gamecenter/zgame_files.h"
#include "runtime/core/prefs.h"
#include "runtime/testing/test_world.h"
#include "tests/support/gamecenter/gamecenter_test_server.h"

namespace xq {
namespace {

using test::GameCenterReply;
using test::GameCenterTestServer;

constexpr int64_t kStart = 1'700'000'000;

class TestAppConfig final : public ZGameConfig {
 public:
  std::string appId = "app1";
  std::string AppID() const override { return appId; }
  // The space and the ampersand would break a page address if they were not encoded; Start uses
  // the same text as the user id.
  std::string UDID() const override { return "dev 1&x"; }
  std::string PkgType() const override { return "google"; }
  std::string PkgVersion() const override { return "57.3"; }
  JObjectPtr DeviceInfo() const override { return JObject::Parse(R"({"model":"X1"})"); }
};

std::vector<std::string> Types(const JTokenPtr& records) {
  std::vector<std::string> types;
  // A null token counts as an empty log; the session table passes one when no event file exists.
  if (!records) return types;
  for (const JTokenPtr& r : records->AsArray()) types.push_back((*r)["type"]->OptString());
  return types;
}

// Numbers the records from 1 in n and spaces them one second apart, so a test can tell which ones
// an upload removed or in what order files were joined.
JArrayPtr Records(int count, int64_t time) {
  JArrayPtr list = JArray::New();
  for (int i = 0; i < count; ++i) {
    JObjectPtr r = JObject::New();
    r->Add("type", "login");
    r->Add("time", time + i);
    r->Add("n", i + 1);
    list->Add(r);
  }
  return list;
}

class ZGameCenterTest : public ::testing::Test {
 protected:
  // Talks to `base` (a closed port unless a test starts the server).
  void Configure(std::string base, float timeout = 20) {
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(), {[base] { return base; }, timeout});
  }
  void SetUp() override { Configure("http://127.0.0.1:1"); }

  void Start() {
    // Init writes the open record of a new session and SetAccount adds a login record; the tests
    // below count on this pair.
    ZGameCenter::Init(app_);
    ZGameCenter::SetAccount("dev 1&x", "none");
  }

  // Steps frames until `done` holds; real time is bounded so that nothing hangs.
  bool StepUntil(const std::function<bool()>& done, int limitMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < until) {
      world_.Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::vector<int64_t> EventFiles() const { return files_.EventIds(); }
  JTokenPtr Event(int64_t id) const { return files_.ReadJson(ZGameFiles::EventPath(id)); }

  // Must be declared before files_, which is built from its data path.
  rt::test::World world_{{.unixTime = kStart}};
  ZGameFiles files_{world_.dataPath()};
  std::shared_ptr<TestAppConfig> app_ = std::make_shared<TestAppConfig>();
};

TEST_F(ZGameCenterTest, StartUpOpensASessionAndLogsWhileTheServerIsAway) {
  Start();
  const JTokenPtr session = files_.ReadJson("zgame/session");
  ASSERT_TRUE(session);
  const std::string se = (*session)["se"]->OptString();
  EXPECT_TRUE(std::regex_match(se, std::regex("[0-9a-f]{32}"))) << se;
  EXPECT_EQ((*session)["start"]->OptLong(0), kStart);

  ASSERT_EQ(EventFiles().size(), 1u);
  const JTokenPtr log = Event(EventFiles()[0]);
  EXPECT_EQ(Types(log), (std::vector<std::string>{"open", "login"}));
  EXPECT_EQ((*(*log)[1])["uid"]->OptString(), "dev 1&x");
  EXPECT_EQ((*(*log)[1])["name"]->OptString(), "none");

  // The first frame tries an upload; the link failure keeps the file.
  ASSERT_TRUE(StepUntil([&] { return world_.HasLog("[ZGameCenter] Report failed: "); }));
  EXPECT_EQ(Types(Event(EventFiles()[0])), (std::vector<std::string>{"open", "login"}));
}

TEST_F(ZGameCenterTest, BeforeSetUpNothingIsSentAndNothingIsLost) {
  ZGameCenter::Configure(nullptr, {});  // as before the composition root sets it up
  files_.Write(ZGameCenter::PATH_PARAM, R"({"hbInterval":1})");  // the heartbeat runs too

  std::optional<std::string> linkError;
  // Without a backend the call answers before it returns: a link error is set, while service error
  // and result stay empty.
  ZGameCenter::RequestAPI("Pay.Order", JObject::New(),
                          [&](const std::optional<std::string>& link,
                              const std::optional<std::string>& service, const JTokenPtr& result) {
                            linkError = link;
                            EXPECT_FALSE(service);
                            EXPECT_FALSE(result);
                          });
  EXPECT_TRUE(linkError);
  std::optional<bool> badge;
  // The badge query also answers at once, and a request that cannot be sent counts as no badge.
  ZGameCenter::CheckFeedbackRedPoint("u1", [&](bool on) { badge = on; });
  EXPECT_EQ(badge, false);

  Start();
  world_.Advance(8);  // upload checks every second, heartbeats, alive times
  ASSERT_EQ(EventFiles().size(), 1u);
  EXPECT_EQ(Types(Event(EventFiles()[0])), (std::vector<std::string>{"open", "login"}));
  EXPECT_TRUE(world_.HasLog("[ZGameCenter] Pay.Order not sent"));
  EXPECT_TRUE(world_.HasLog("[ZGameCenter] Report.Alive not sent"));
}

TEST_F(ZGameCenterTest, ABatchWithAnOpenRecordNeedsTheAppId) {
  GameCenterTestServer server;
  Configure(server.BaseUrl());
  // The config object is shared with the client, so this must happen before Start lets the first
  // upload read it.
  app_->appId.clear();
  Start();
  ASSERT_TRUE(
      StepUntil([&] { return world_.HasLog("[ZGameCenter] Report failed: AppID is null"); }));
  // Gives later upload attempts time to show up at the server if the refusal did not hold.
  world_.Step(120);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Types(Event(EventFiles()[0])), (std::vector<std::string>{"open", "login"}));
}

TEST_F(ZGameCenterTest, FirstFrameUploadsTheLogAsRawDeflateJson) {
  GameCenterTestServer server;
  Configure(server.BaseUrl());
  Start();
  // An upload that takes the whole file also removes it, so an empty directory tells that the
  // reply has been handled.
  ASSERT_TRUE(StepUntil([&] { return EventFiles().empty() && server.Requests().size() == 1; }));

  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/report/upload");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_EQ(request.headers.at("content-encoding"), "deflate");
  EXPECT_EQ(request.headers.at("content-length"), std::to_string(request.body.size()));
  EXPECT_FALSE(request.chunked);
  const auto text = RawInflate(request.body);
  ASSERT_TRUE(text);
  const JObjectPtr body = JObject::Parse(*text);
  ASSERT_TRUE(body);
  const JTokenPtr p = (*body)["P"];
  EXPECT_EQ(Types((*p)["logs"]), (std::vector<std::string>{"open", "login"}));
  EXPECT_EQ((*p)["time"]->OptLong(0), kStart);
  EXPECT_EQ((*p)["appId"]->OptString(), "app1");
  EXPECT_EQ((*p)["pkgType"]->OptString(), "google");
  EXPECT_EQ((*p)["pkgVersion"]->OptString(), "57.3");
  EXPECT_EQ((*p)["udid"]->OptString(), "dev 1&x");
  EXPECT_EQ((*(*p)["info"])["model"]->OptString(), "X1");
}

TEST(ZGameCenterUpload, OneUploadTakesFiftyRecordsAndTheReplyDecidesTheirFate) {
  const auto app = std::make_shared<TestAppConfig>();
  // A batch is 50 records, so 51 leave one behind when the batch is settled. A service error or an
  // answer that is no JSON settles it too, and those records are not kept for another try; a
  // dropped link or a redirect leaves all 51.
  const struct {
    const char* what;
    GameCenterReply reply;
    int left;  // records left in the file
    const char* logged;
  } cases[] = {
      {"taken", GameCenterReply::Json(R"({"P":{}})"), 1, nullptr},
      {"dropped link", GameCenterReply::Drop(), 51, "[ZGameCenter] Report failed: "},
      {"refused", GameCenterReply::ServiceError("bad batch"), 1,
       "[ZGameCenter] Report error: bad batch"},
      {"not JSON", GameCenterReply::NotJson(), 1,
       "[ZGameCenter] Report error: Response format error!"},
      // Only the address answered, not the service: a batch it never saw must stay.
      {"redirected", GameCenterReply::Redirect(302, "/api/report/moved"), 51,
       "[ZGameCenter] Report failed: HTTP 302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::test::World world({.unixTime = kStart});
    ZGameFiles files(world.dataPath());
    GameCenterTestServer server;
    server.Script("/api/report/upload", {c.reply});
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(),
                           {[url = server.BaseUrl()] { return url; }, 20});
    const int64_t oldId = kStart - 1000;
    // The file is already past the 50 records one file takes, so the open record from Init goes to
    // a newer file and the count here changes through the upload alone.
    files.Write(ZGameFiles::EventPath(oldId), Records(51, oldId)->ToString());
    ZGameCenter::Init(app);

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.Requests().empty() && std::chrono::steady_clock::now() < until) world.Step();
    ASSERT_EQ(server.Requests().size(), 1u);
    // The server has the request before the client has handled the reply, so this waits for a
    // visible effect: a changed count or a report line in the log.
    auto handled = [&] {
      return files.ReadJson(ZGameFiles::EventPath(oldId))->Count() != 51 ||
             world.HasLog("[ZGameCenter] Report");
    };
    while (!handled() && std::chrono::steady_clock::now() < until) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const JTokenPtr left = files.ReadJson(ZGameFiles::EventPath(oldId));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Count(), c.left);
    if (c.left == 1) {
      // The batch is cut from the front, so the survivor is the newest record.
      EXPECT_EQ((*(*left)[0])["n"]->OptInt(0), 51);
    }
    const JObjectPtr sent = JObject::Parse(*RawInflate(server.Requests()[0].body));
    EXPECT_EQ((*(*sent)["P"])["logs"]->Count(), 50);
    if (c.logged) {
      EXPECT_TRUE(world.HasLog(c.logged));
    }
  }
}

// A world of its own, with the client set up against a closed port, for one case of a table.
struct OfflineStart {
  // The members are built before this body runs, so Configure finds a world already in place. A
  // new object per case keeps the cases from sharing a world.
  OfflineStart() {
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(),
                           {[] { return "http://127.0.0.1:1"; }, 20});
  }
  rt::test::World world{{.unixTime = kStart}};
  ZGameFiles files{world.dataPath()};
};

TEST(ZGameCenterSession, ReturningDecidesBetweenTheOldSessionAndANewOne) {
  const auto app = std::make_shared<TestAppConfig>();
  // The limits match those of DecideSession, seen here through the stored file: 31 s away gives
  // close and open, 29 s leaves the log empty, and contradictory times give an open without a
  // close.
  const struct {
    const char* what;
    int64_t start, last;
    std::vector<std::string> logged;
  } cases[] = {
      {"back after 31 s", kStart - 100, kStart - 31, {"close", "open"}},
      {"back after 29 s", kStart - 100, kStart - 29, {}},
      {"last in the future", kStart - 100, kStart + 50, {"open"}},
      {"last before start", kStart - 100, kStart - 200, {"open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OfflineStart start;
    const ZGameFiles& files = start.files;
    JObjectPtr session = JObject::New();
    session->Add("se", "0123456789abcdef0123456789abcdef");
    session->Add("start", c.start);
    session->Add("last", c.last);
    files.Write("zgame/session", session->ToString());
    ZGameCenter::Init(app);

    const auto ids = files.EventIds();
    const JTokenPtr log = ids.empty() ? nullptr : files.ReadJson(ZGameFiles::EventPath(ids.back()));
    EXPECT_EQ(Types(log), c.logged);
    if (c.logged.size() == 2) {
      EXPECT_EQ((*(*log)[0])["sid"]->OptString(), "0123456789abcdef0123456789abcdef");
      // The close is stamped with the stored alive time, kStart - 31 in that case, not with the
      // time of the return.
      EXPECT_EQ((*(*log)[0])["time"]->OptLong(0), c.last);
    }
    const bool kept = c.logged.empty();
    EXPECT_EQ(ZGameCenter::SessionID() == "0123456789abcdef0123456789abcdef", kept);
  }
}

TEST(ZGameCenterSession, AStoredSessionOrParamThatIsNoJsonObjectCountsAsNone) {
  const auto app = std::make_shared<TestAppConfig>();
  // Each text is broken or has a shape the client cannot use. None may throw or be used in part,
  // not even the truncated param, whose interval of 5 must still come out as 0.
  const struct {
    const char* what;
    const char* path;
    const char* text;
  } cases[] = {
      // Recent enough to continue, were there a session id.
      {"session without se", "zgame/session", R"({"start":1699999900,"last":1699999990})"},
      {"session array", "zgame/session", R"(["0123456789abcdef0123456789abcdef"])"},
      {"session number", "zgame/session", "1699999990"},
      {"session truncated", "zgame/session", R"({"se":"0123456789abcdef)"},
      {"param array", "zgame/param", "[5]"},
      {"param number", "zgame/param", "5"},
      {"param truncated", "zgame/param", R"({"hbInterval":5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OfflineStart start;
    const ZGameFiles& files = start.files;
    files.Write(c.path, c.text);
    ASSERT_NO_THROW(ZGameCenter::Init(app));
    const auto ids = files.EventIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(Types(files.ReadJson(ZGameFiles::EventPath(ids[0]))),
              (std::vector<std::string>{"open"}));
    EXPECT_TRUE(std::regex_match(ZGameCenter::SessionID(), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(ZGameCenter::HeartbeatInterval(), 0);
  }
}

TEST_F(ZGameCenterTest, PauseLongerThanTheSessionIntervalClosesAtTheLastAliveTime) {
  Start();
  world_.Advance(6);  // the alive time is written every 5 s
  // Read back instead of computed, since the file may lag behind the clock by up to five seconds.
  const int64_t lastAlive = (*files_.ReadJson("zgame/session"))["last"]->OptLong(0);
  const std::string first = ZGameCenter::SessionID();
  world_.Pause();
  world_.SetUnixTime(lastAlive + 31);
  world_.Resume();
  EXPECT_NE(ZGameCenter::SessionID(), first);
  const JTokenPtr log = Event(EventFiles().back());
  const auto types = Types(log);
  ASSERT_GE(types.size(), 2u);
  EXPECT_EQ(types[types.size() - 2], "close");
  // The time away is not counted: the close bears the time read before the pause.
  EXPECT_EQ((*(*log)[log->Count() - 2])["time"]->OptLong(0), lastAlive);
  EXPECT_EQ(types.back(), "open");
}

TEST_F(ZGameCenterTest, UploadReplySetsTheHeartbeatAndTheServerConfiguration) {
  GameCenterTestServer server;
  // The second reply names neither hbTime nor config; it is used further down to switch the
  // heartbeat off.
  server.Script("/api/report/upload",
                {GameCenterReply::Json(R"({"P":{"hbTime":2,"config":{"GameTip":"hi"}}})"),
                 GameCenterReply::Json(R"({"P":{}})")});
  Configure(server.BaseUrl());
  std::vector<std::string> seen;
  auto subscription = ZGameCenter::OnConfigInited().Subscribe(
      [&](const JObjectPtr& c) { seen.push_back(c->ToString()); });
  Start();
  ASSERT_TRUE(StepUntil([&] { return ZGameCenter::HeartbeatInterval() == 2; }));
  EXPECT_EQ(files_.ReadJson("zgame/param")->ToString(), R"({"hbInterval":2})");
  EXPECT_EQ(files_.ReadJson("zgame/config")->ToString(), R"({"GameTip":"hi"})");
  ASSERT_EQ(seen.size(), 2u);  // once at Init, once for the reply
  EXPECT_EQ(seen.back(), R"({"GameTip":"hi"})");

  auto alive = [&] {
    int n = 0;
    for (const auto& r : server.Requests()) n += r.target == "/api/report/alive";
    return n;
  };
  // With a beat every 2 s, 4.1 s hold the beats at 2 and at 4.
  world_.Advance(4.1);
  ASSERT_TRUE(StepUntil([&] { return alive() == 2; }));
  const JObjectPtr beat = JObject::Parse(*RawInflate(server.Requests().back().body));
  EXPECT_EQ((*(*beat)["P"])["sessionId"]->OptString(), ZGameCenter::SessionID());

  ZGameCenter::SetAccount("42", "Ann");  // something new to upload
  // A reply without hbTime sets the interval back to 0, and the 0 is written to the file so that
  // it also holds at the next start.
  ASSERT_TRUE(StepUntil([&] { return ZGameCenter::HeartbeatInterval() == 0; }));
  EXPECT_EQ(files_.ReadJson("zgame/param")->ToString(), R"({"hbInterval":0})");
  // Beats sent before the change may still be on their way; none may follow it.
  StepUntil([] { return false; }, 300);
  const int beats = alive();
  // Two further beats would fall into these 5 s at the old interval. The condition that never
  // holds merely lets frames and sockets run for 300 ms.
  world_.Advance(5);
  StepUntil([] { return false; }, 300);
  EXPECT_EQ(alive(), beats);
}

TEST_F(ZGameCenterTest, RecordsDuringAnUploadWaitInThePendingFileUntilItEnds) {
  GameCenterTestServer server;
  // The hanging reply keeps the upload in flight, so the records made next go to the pending file
  // and not to the one being sent.
  server.Script("/api/report/upload", {GameCenterReply::Hang()});
  Configure(server.BaseUrl(), 3);
  Start();
  ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }));
  // The first account set in Start added just a login; a change to another uid ends the session,
  // so three records follow.
  ZGameCenter::SetAccount("42", "Ann");
  EXPECT_EQ(Types(files_.ReadJson("zgame/event/pending")),
            (std::vector<std::string>{"close", "open", "login"}));

  world_.Advance(3.1);  // the request times out: a link failure that keeps everything
  EXPECT_TRUE(world_.HasLog("[ZGameCenter] Report failed: TimeOut"));
  EXPECT_FALSE(files_.Exists("zgame/event/pending"));
  ASSERT_EQ(EventFiles().size(), 1u);
  // The pending records are joined after the kept ones, so the log stays in time order.
  EXPECT_EQ(Types(Event(EventFiles()[0])),
            (std::vector<std::string>{"open", "login", "close", "open", "login"}));
}

// A run that ended during an upload leaves its newest records in the pending file.
TEST_F(ZGameCenterTest, RecordsLeftPendingByTheLastRunJoinTheLogAtStart) {
  // Both sets number from 1, so the expected 1, 2, 1, 2, 3 shows the log first and the pending
  // records after it. The open record has no n and reads as 0.
  files_.Write(ZGameFiles::EventPath(kStart - 60), Records(2, kStart - 60)->ToString());
  files_.Write("zgame/event/pending", Records(3, kStart - 10)->ToString());
  ZGameCenter::Init(app_);
  EXPECT_FALSE(files_.Exists("zgame/event/pending"));
  ASSERT_EQ(EventFiles(), std::vector<int64_t>{kStart - 60});
  std::vector<int> numbers;
  for (const JTokenPtr& r : Event(kStart - 60)->OptArray()) numbers.push_back((*r)["n"]->OptInt(0));
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 1, 2, 3, 0}));  // then the new session's open record
}

TEST(ZGameCenterRotation, DeletesOnlyOldFilesBeforeTheCurrentOne) {
  constexpr int64_t kDay = 24 * 3600;
  // Deletion spares young files and, whatever its age, the file that was current: one of 15 or 16
  // days goes, one of 13 days stays, and so does a current one of 14 days and 5 seconds.
  const struct {
    const char* what;
    std::vector<int64_t> older;  // files before the current one, three records each
    int64_t current;             // the newest file, 48 records
    std::vector<int64_t> kept;
  } cases[] = {
      {"young files are passed over",
       {kStart - 15 * kDay, kStart - 13 * kDay},
       kStart - 100,
       {kStart - 13 * kDay, kStart - 100, kStart}},
      {"an old current file stays",
       {kStart - 16 * kDay},
       kStart - 14 * kDay - 5,
       {kStart - 14 * kDay - 5, kStart}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::test::World world({.unixTime = kStart});
    ZGameFiles files(world.dataPath());
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(),
                           {[] { return "http://127.0.0.1:1"; }, 20});
    for (const int64_t id : c.older)
      files.Write(ZGameFiles::EventPath(id), Records(3, id)->ToString());
    // 48 records plus open and login make 50, the most one file takes.
    files.Write(ZGameFiles::EventPath(c.current), Records(48, c.current)->ToString());
    ZGameCenter::Init(std::make_shared<TestAppConfig>());
    ZGameCenter::SetAccount("dev", "none");  // open and login fill the current file to 50
    EXPECT_EQ(files.EventIds().size(), c.older.size() + 1);
    ZGameCenter::SetAccount("42", "Ann");  // its close record finds the file full
    // The clock has not moved, so the new file is named kStart and comes last.
    EXPECT_EQ(files.EventIds(), c.kept);
  }
}

TEST_F(ZGameCenterTest, PageAddressesEncodeTheirValues) {
  Configure("https://gc.test");
  // Works before Init as well, with no app fields and the uid left blank.
  EXPECT_EQ(ZGameCenter::FeedBackURL(), "https://gc.test/feedback?uid=");
  Start();
  EXPECT_EQ(ZGameCenter::CheckUpdateURL(), "https://gc.test/api/update/check");
  EXPECT_EQ(ZGameCenter::FeedBackURL(),
            "https://gc.test/feedback?appId=app1&udid=dev%201%26x&uid=dev%201%26x");
  // Each value is encoded on its own, a hash as %23, an ampersand as %26 and a space as %20, while
  // the separators stay. The third argument comes out as token, ahead of the first two.
  EXPECT_EQ(ZGameCenter::GetBindUrl("kv#1", "k tok", "g&t"),
            "https://gc.test/"
            "bind?appId=app1&uid=dev%201%26x&token=g%26t&kavoAppId=kv%231&kavoToken=k%20tok");
  EXPECT_EQ(ZGameCenter::GetShareUrl(),
            "https://gc.test/share?appId=app1&udid=dev%201%26x&pkgType=google&pkgVersion=57.3");
}

}  // namespace
}  // namespace xq

namespace xq {
namespace {

TEST(ZGameCenterMigration, TakesOverWhatTheOlderVersionKeptInPreferences) {
  rt::test::World world({.unixTime = kStart});
  ZGameFiles files(world.dataPath());
  ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(),
                         {[] { return "http://127.0.0.1:1"; }, 20});
  rt::PlayerPrefs::SetInt("Z_HB_INTERVAL", 3);
  rt::PlayerPrefs::SetString("Z_CONFIG", R"({"GameTip":"old"})");
  rt::PlayerPrefs::SetString("Z_ALIVE", std::to_string(kStart - 10));
  // The text holds the id and the start time; the last alive time comes from Z_ALIVE. Started 100
  // s ago and alive 10 s ago, the session is still within 30 s.
  rt::PlayerPrefs::SetString("Z_SESSION_NOW", "abcd," + std::to_string(kStart - 100));
  rt::PlayerPrefs::SetString("Z_SESSION_LOG", R"([{"type":"login","n":1}])");
  ZGameCenter::Init(std::make_shared<TestAppConfig>());

  for (const char* key :
       {"Z_HB_INTERVAL", "Z_CONFIG", "Z_ALIVE", "Z_SESSION_NOW", "Z_SESSION_LOG"}) {
    // The keys must be gone, or the next start would take the old values over again.
    EXPECT_FALSE(rt::PlayerPrefs::HasKey(key)) << key;
  }
  EXPECT_EQ(ZGameCenter::HeartbeatInterval(), 3);
  EXPECT_EQ(ZGameCenter::Config()->ToString(), R"({"GameTip":"old"})");
  EXPECT_EQ(ZGameCenter::SessionID(), "abcd");  // away 10 s: the old session goes on
  ASSERT_EQ(files.EventIds().size(), 1u);
  // The old log becomes an event file, and no open is added because the session continues.
  EXPECT_EQ(Types(files.ReadJson(ZGameFiles::EventPath(files.EventIds()[0]))),
            std::vector<std::string>{"login"});

  world.Pause();
  // Z_ALIVE is written again at a pause, so its removal at Init is not for good.
  EXPECT_EQ(rt::PlayerPrefs::GetString("Z_ALIVE"), std::to_string(kStart));
}

TEST(ZGameCenterMigration, AnOldSessionAliveBeforeItsStartIsDropped) {
  rt::test::World world({.unixTime = kStart});
  ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(),
                         {[] { return "http://127.0.0.1:1"; }, 20});
  // Alive 200 s ago but started 100 s ago: the times contradict each other, so a new id is made.
  rt::PlayerPrefs::SetString("Z_ALIVE", std::to_string(kStart - 200));
  rt::PlayerPrefs::SetString("Z_SESSION_NOW", "abcd," + std::to_string(kStart - 100));
  ZGameCenter::Init(std::make_shared<TestAppConfig>());
  EXPECT_NE(ZGameCenter::SessionID(), "abcd");
  EXPECT_EQ(ZGameCenter::SessionID().size(), 32u);
}

}  // namespace
}  // namespace xq

namespace xq {
namespace {

TEST(ZGameCenterFeedback, TheBadgeIsOnOnlyForABooleanTrue) {
  // Text that reads true, a missing P, a service error and a dropped link all count as no badge;
  // the callback still runs for each.
  const struct {
    GameCenterReply reply;
    bool badge;
  } cases[] = {
      {GameCenterReply::Json(R"({"P":true})"), true},
      {GameCenterReply::Json(R"({"P":"true"})"), false},
      {GameCenterReply::Json(R"({})"), false},
      {GameCenterReply::ServiceError("no"), false},
      {GameCenterReply::Drop(), false},
  };
  for (const auto& c : cases) {
    rt::test::World world({.unixTime = kStart});
    GameCenterTestServer server;
    server.Script("/api/feedback/redpoint", {c.reply});
    ZGameCenter::Configure(std::make_unique<CurlHttpBackend>(),
                           {[url = server.BaseUrl()] { return url; }, 20});
    ZGameCenter::Init(std::make_shared<TestAppConfig>());
    ZGameCenter::SetAccount("42", "Ann");
    std::optional<bool> badge;
    // The first argument is not what is sent: the body below has the uid 42 from SetAccount.
    ZGameCenter::CheckFeedbackRedPoint("ignored", [&](bool on) { badge = on; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!badge && std::chrono::steady_clock::now() < until) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(badge.has_value());
    EXPECT_EQ(*badge, c.badge) << c.reply.response.body;
    // The same server may also receive log uploads, so other targets are skipped.
    for (const auto& request : server.Requests()) {
      if (request.target != "/api/feedback/redpoint") continue;
      const JObjectPtr body = JObject::Parse(*RawInflate(request.body));
      EXPECT_EQ((*(*body)["P"]).ToString(), R"({"appId":"app1","udid":"dev 1&x","uid":"42"})");
    }
  }
}

}  // namespace
}  // namespace xq
