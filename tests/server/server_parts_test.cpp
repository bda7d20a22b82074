// The server's small parts on their own: frames, parameter checks, the rate rule, the log
// mask, settings files and credentials.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "framework/json/log_mask.h"
#include "server/account/password_digest.h"
#include "server/net/frame_codec.h"
#include "server/net/params.h"
#include "server/net/rate_limiter.h"
#include "server/net/server_log.h"
#include "server/settings.h"
#include "server/user/credentials.h"

namespace xq::server {
namespace {

using Kind = InFrame::Kind;

// The id is kept even in a bad frame whenever it can be read, so that the fault can be answered
// under the request's own id: an action of 5 still gives id 7. An id sent as text or as a fraction
// counts as unreadable and gives 0. A response without an id is ignored and isn't a fault.
TEST(FrameCodec, ReadsEachKindAndNamesTheFaultOfBadFrames) {
  struct Case {
    std::string text;
    Kind kind;
    int id;
    std::string fault;
  };
  const Case cases[] = {
      {R"({"T":"Req","ID":4,"A":"User.Online","P":{"udid":"x"}})", Kind::Req, 4, ""},
      {R"({"T":"Push","ID":5,"A":"Desk.Say"})", Kind::Push, 5, ""},
      {R"({"T":"Ping","P":123})", Kind::Ping, 0, ""},
      {R"({"T":"Resp","ID":9})", Kind::Resp, 9, ""},
      {R"({"T":"Resp"})", Kind::Ignored, 0, ""},
      {"hello", Kind::Bad, 0, "帧格式错误: 不是JSON对象"},
      {"[1,2]", Kind::Bad, 0, "帧格式错误: 不是JSON对象"},
      {"", Kind::Bad, 0, "帧格式错误: 不是JSON对象"},
      {R"({"T":"Req","A":"User.Online"})", Kind::Bad, 0, "帧格式错误: ID"},
      {R"({"T":"Req","ID":"7","A":"User.Online"})", Kind::Bad, 0, "帧格式错误: ID"},
      {R"({"T":"Req","ID":2.5,"A":"User.Online"})", Kind::Bad, 0, "帧格式错误: ID"},
      {R"({"T":"Req","ID":7,"A":5})", Kind::Bad, 7, "帧格式错误: A"},
      {R"({"ID":3,"A":"User.Online"})", Kind::Bad, 3, "帧格式错误: T"},
      {R"({"T":1,"ID":3})", Kind::Bad, 3, "帧格式错误: T"},
      {R"({"T":"Hello","ID":3})", Kind::Bad, 3, "帧格式错误: T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const InFrame frame = ReadFrame(c.text);
    EXPECT_EQ(frame.kind, c.kind);
    EXPECT_EQ(frame.id, c.id);
    EXPECT_EQ(frame.fault, c.fault);
  }
}

// Params that aren't an object are dropped to null without making the frame bad. A ping's payload
// may be any JSON and goes back as it came; without one, the pong has no "P" either.
TEST(FrameCodec, KeepsParamsOnlyWhenAnObjectAndReturnsThePingUnchanged) {
  EXPECT_EQ(ReadFrame(R"({"T":"Req","ID":1,"A":"A.B","P":{"k":1}})").params->ToString(),
            R"({"k":1})");
  EXPECT_EQ(ReadFrame(R"({"T":"Req","ID":1,"A":"A.B","P":5})").params, nullptr);
  EXPECT_EQ(PongText(ReadFrame(R"({"T":"Ping","P":{"x":[1]}})").ping),
            R"({"T":"Pong","P":{"x":[1]}})");
  EXPECT_EQ(PongText(ReadFrame(R"({"T":"Ping"})").ping), R"({"T":"Pong"})");
}

// A missing error or result leaves its key out instead of writing null. An id of 0 is still
// written.
TEST(FrameCodec, WritesAnswersInKeyOrderWithOnlyThePartsGiven) {
  EXPECT_EQ(RespText(3, std::nullopt, JToken::Parse(R"({"a":1})")),
            R"({"T":"Resp","ID":3,"P":{"a":1}})");
  EXPECT_EQ(RespText(0, std::string("bad"), nullptr), R"({"T":"Resp","ID":0,"E":"bad"})");
  EXPECT_EQ(KillText("why"), R"({"T":"Kill","R":"why"})");
}

// 5000000000 doesn't fit in 32 bits, so Long reads it and Int refuses it. The optional readers
// treat a missing key and a null alike as no value, yet a value of the wrong type is still an
// error for them. Inside a nested object the error carries the whole path, as in "o.t".
TEST(Params, ChecksEachKindAndNamesTheParameter) {
  const Params params(JObject::Parse(
      R"({"s":"text","n":5,"big":5000000000,"f":1.5,"b":true,"o":{"t":"v"},"z":null})"));
  EXPECT_EQ(params.String("s"), "text");
  EXPECT_EQ(params.Long("big"), 5000000000);
  EXPECT_EQ(params.Int("n"), 5);
  EXPECT_TRUE(params.Bool("b"));
  EXPECT_EQ(params.Object("o").String("t"), "v");
  EXPECT_EQ(params.OptString("missing"), std::nullopt);
  EXPECT_EQ(params.OptLong("z"), std::nullopt);

  struct Case {
    std::function<void()> read;
    std::string error;
  };
  const Case failures[] = {
      {[&] { params.String("n"); }, "参数错误: n"},
      {[&] { params.String("missing"); }, "参数错误: missing"},
      {[&] { params.Long("f"); }, "参数错误: f"},
      {[&] { params.Long("s"); }, "参数错误: s"},
      {[&] { params.Int("big"); }, "参数错误: big"},
      {[&] { params.Bool("n"); }, "参数错误: n"},
      {[&] { params.Object("s"); }, "参数错误: s"},
      {[&] { params.Object("o").Long("t"); }, "参数错误: o.t"},
      {[&] { params.OptString("n"); }, "参数错误: n"},
  };
  for (const Case& c : failures) {
    try {
      c.read();
      // Reached only when the read didn't throw, so a check that wrongly passes is reported
      // instead of skipped.
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const ParamError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
  // Null params behave like an empty object: the missing parameter is reported as usual.
  EXPECT_THROW(Params(nullptr).String("udid"), ParamError);
}

// The caller passes in the time, so the test needs no sleeping. The limiter starts full with 100
// and gains 50 a second.
TEST(RateLimiter, AllowsTheBurstThenTheRateAndRefillsNoHigherThanTheBurst) {
  using namespace std::chrono_literals;
  const RateLimiter::Clock::time_point start{};
  RateLimiter limiter(50, 100, start);
  int allowed = 0;
  for (int i = 0; i < 150; ++i) allowed += limiter.TryTake(start) ? 1 : 0;
  EXPECT_EQ(allowed, 100);
  allowed = 0;
  for (int i = 0; i < 20; ++i) allowed += limiter.TryTake(start + 100ms) ? 1 : 0;
  EXPECT_EQ(allowed, 5);  // 50 a second for a tenth of a second
  allowed = 0;
  // An hour would refill 180000 at this rate, but the store is capped at the burst of 100.
  for (int i = 0; i < 300; ++i) allowed += limiter.TryTake(start + 1h) ? 1 : 0;
  EXPECT_EQ(allowed, 100);
}

TEST(ServerLog, MasksCredentialsAtAnyDepthAndTheLoginData) {
  const JTokenPtr params =
      JToken::Parse(R"({"udid":"dev-1","token":"t0k","list":[{"passwd":"p","pwd":"q"}],)"
                    R"("data":{"type":"visitor","deviceid":"dev-2"},"id":7})");
  const std::string text = MaskedLogText("User.Online", params);
  // The one-letter secrets are searched with their quotes, because a bare p also occurs in keys
  // such as "passwd".
  for (const char* secret : {"dev-1", "t0k", "\"p\"", "\"q\"", "dev-2"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_NE(text.find("\"id\":7"), std::string::npos);
  EXPECT_NE(text.find("visitor"), std::string::npos);
  // For a login the whole "data" object is hidden, so the type that stays readable under other
  // actions is gone as well.
  EXPECT_EQ(MaskedLogText("User.Login", params).find("visitor"), std::string::npos);
  EXPECT_EQ(params["token"]->AsString(), "t0k");  // the original is left alone
  EXPECT_EQ(MaskedLogText("A.B", nullptr), "null");
}

// Gives a test one settings file, which each Write replaces. The process id in its name keeps test
// programs running at the same time from sharing it.
class SettingsFile : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path_) << text;
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("xqserver_settings_" + std::to_string(::getpid()) + ".json");
};

// Each ReadSettings starts from the defaults: the second file says nothing of the limits the first
// one set. The bizId is text, so its leading zero is kept, and 2028-02-29 is accepted because 2028
// is a leap year.
TEST_F(SettingsFile, OverridesTheGivenLimitsAndKeepsTheOtherDefaults) {
  const ServerSettings settings =
      ReadSettings(Write(R"({"maxFrameBytes":1024,"requestBurst":3,"idleTimeoutMs":250})"));
  EXPECT_EQ(settings.maxFrameBytes, 1024u);
  EXPECT_EQ(settings.requestBurst, 3);
  EXPECT_EQ(settings.idleTimeout, std::chrono::milliseconds(250));
  EXPECT_EQ(settings.maxHttpBodyBytes, 64u * 1024);
  EXPECT_EQ(settings.requestsPerSecond, 50);
  EXPECT_EQ(settings.kavoAppId, "xiangqi-desktop");
  EXPECT_EQ(settings.bizId, "1100000001");
  EXPECT_TRUE(settings.playDates.empty());

  const ServerSettings pass = ReadSettings(Write(
      R"({"kavoAppId":"other-app","bizId":"0123456789","playDates":["2027-10-01","2028-02-29"]})"));
  EXPECT_EQ(pass.kavoAppId, "other-app");
  EXPECT_EQ(pass.bizId, "0123456789");
  EXPECT_EQ(pass.playDates, (std::vector<std::string>{"2027-10-01", "2028-02-29"}));
}

// A bizId must be exactly ten digits: nine, eleven and one with a letter are refused. A date must
// exist and have two-digit months and days, so 2027-02-29, month 13 and "2027-1-01" fail.
TEST_F(SettingsFile, RefusesUnknownKeysBadValuesAndBadText) {
  for (const char* text :
       {R"({"maxFrame":1})", R"({"maxFrameBytes":"big"})", R"({"requestBurst":0})",
        R"({"idleTimeoutMs":-5})", "[1]", "nope", R"({"kavoAppId":""})", R"({"bizId":"123456789"})",
        R"({"bizId":"12345678901"})", R"({"bizId":"12345a7890"})", R"({"playDates":"2027-10-01"})",
        R"({"playDates":["2027-02-29"]})", R"({"playDates":["2027-1-01"]})",
        R"({"playDates":["2027-13-01"]})", R"({"playDates":[20271001]})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ReadSettings(Write(text)), std::runtime_error);
  }
  EXPECT_THROW(ReadSettings("/nonexistent/settings.json"), std::runtime_error);
}

// A stored digest has four parts split by "$": the scheme, the rounds, and the salt and hash in
// hex. Matching takes rounds and salt from the stored text, so digests made with another number of
// rounds can still be checked.
TEST(Credentials, PasswordDigestsAreSaltedPbkdf2AndOnlyTheirPasswordMatches) {
  // The PBKDF2-HMAC-SHA256 vector of "password" and "salt" in one round.
  EXPECT_TRUE(PasswordMatches(
      "password",
      "pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
  const std::string first = PasswordDigest("pw_1234"), second = PasswordDigest("pw_1234");
  // A fresh salt goes into each digest, so the same password gives two texts, and comparing
  // digests directly can't replace PasswordMatches.
  EXPECT_NE(first, second);
  // rfind from position 0 tests the start of the text.
  EXPECT_EQ(first.rfind("pbkdf2-sha256$100000$", 0), 0u);
  EXPECT_EQ(first.find("pw_1234"), std::string::npos);
  EXPECT_TRUE(PasswordMatches("pw_1234", first));
  EXPECT_TRUE(PasswordMatches("pw_1234", second));
  // A stored text that is cut by one character, empty, the plain password or its bare SHA-256
  // digest doesn't match, and a malformed one gives false instead of throwing.
  for (const std::string& stored : std::vector<std::string>{
           first.substr(0, first.size() - 1), "", "pw_1234", Digest("pw_1234"),
           "pbkdf2-sha256$0$73616c74$"
           "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
           "pbkdf2-sha256$1$7g$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"})
    EXPECT_FALSE(PasswordMatches("pw_1234", stored)) << stored;
  EXPECT_FALSE(PasswordMatches("pw_1235", first));
  EXPECT_FALSE(PasswordMatches("", first));
}

// A token is 32 lowercase hex digits, which is 16 bytes. The set shows that a hundred in a row are
// all different.
TEST(Credentials, TokensAreFreshHexAndDigestsAreSha256) {
  std::set<std::string> tokens;
  for (int i = 0; i < 100; ++i) {
    const std::string token = NewToken();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 100u);
  EXPECT_EQ(Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_TRUE(SameDigest(Digest("x"), Digest("x")));
  EXPECT_FALSE(SameDigest(Digest("x"), Digest("y")));
  // Digests of different length are unequal, even when one is the start of the other.
  EXPECT_FALSE(SameDigest("ab", "abc"));
}

}  // namespace
}  // namespace xq::server
