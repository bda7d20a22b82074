// The anti-addiction service: real-name checks that keep only a birth date, the status query
// on the server's date, the play hours on its clock in UTC+8, and the card binding they allow.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/server/http_probe.h"
#include "tests/server/pass_client.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Checks identities, ages, play hours and card bindings against a server whose clock the tests set
// themselves. An account comes from a visitor login; its open id with "sdk_" in front is the uid
// for /auth/Check and /auth/Query, and its token serves for the card binding. The check has to
// come before the binding, and what it stored decides the later answers. Moving the clock changes
// those answers without a restart, because dates and hours are worked out when a request comes in.
constexpr int64_t kSunday20261227At10 = 1798336800;  // 2026-12-27 10:00 UTC+8
// The requests that should succeed carry this id; another one is answered as an unknown app.
constexpr const char* kBizId = "1100000001";

class AntiAddictionTest : public ServerFixture {
 protected:
  // The clock is set up before the server starts. The lambda holds its own share of the atomic, so
  // the value stays valid for as long as the clock function is kept, and a test can change it
  // while the server runs.
  void SetUp() override {
    ServerFixture::SetUp();
    now_->store(kSunday20261227At10);
    wallClock_ = [now = now_] { return now->load(); };
    server::ServerSettings settings;
    // A Thursday, which has no play hours of its own; the play hours test relies on it.
    settings.playDates = {"2026-12-24"};
    StartServer(settings);
  }

  JObjectPtr Post(const std::string& path, const std::map<std::string, std::string>& fields) {
    const JObjectPtr answer = PostForm(server_->HttpPort(), path, fields);
    EXPECT_TRUE(answer) << path;
    return answer ? answer : JObject::New();
  }

  // A new visitor account's login data.
  JObjectPtr NewAccount() {
    // Counting up gives each call a device id not used before in the test, and with it an account
    // without any identity.
    return Post("/ucenter/user/login_with_visitor",
                PassFields("device-" + std::to_string(++devices_)))["data"]
        ->AsObject();
  }

  // `account` is the data of a visitor login. The "sdk_" before the open id is part of the uid,
  // and without it the account is not found.
  JObjectPtr Check(const JObjectPtr& account, const std::string& name, const std::string& number,
                   const std::string& bizId = kBizId) {
    return Post("/auth/Check", {{"bizId", bizId},
                                {"uid", "sdk_" + account["open_id"]->AsString()},
                                {"idName", name},
                                {"idNum", number}});
  }

  // Answers status 2 while no identity is bound, and status 1 with "isAdult" after a successful
  // check.
  JObjectPtr Query(const JObjectPtr& account) {
    return Post("/auth/Query",
                {{"bizId", kBizId}, {"uid", "sdk_" + account["open_id"]->AsString()}});
  }

  static std::string Outcome(const JObjectPtr& answer) {
    return std::to_string(answer["code"]->OptInt(-1)) + " " + answer["msg"]->OptString("");
  }

  std::shared_ptr<std::atomic<int64_t>> now_ = std::make_shared<std::atomic<int64_t>>(0);
  // Also the number of the latest device, with which a test can log in to that account again.
  int devices_ = 0;
};

TEST_F(AntiAddictionTest, TheCheckTakesWellFormedIdentitiesOnly) {
  // The last character follows from the 17 before it. For 11010119900307451 the weighted sum is
  // 206, which leaves 8 when divided by 11 and stands for 4, so the ending 4514 passes and 4515
  // does not. The numbers with month 13, 30 February and the year 2030 have correct check digits,
  // so they are refused for their dates alone. The last of these depends on the clock, which
  // stands in 2026.
  const struct {
    const char* name;
    const char* number;
    bool accepted;
  } cases[] = {
      {"张三", "110101199003074514", true},
      {"张三", "11010119800101007x", true},  // check character X, either case
      {"张三", "11010119800101007X", true},
      {"张三", "110101800101001", true},          // the older 15 digits, born 1980
      {"欧阳·娜娜", "110101200002290018", true},  // 29 February of a leap year
      {"一二三四五六七八九十一二三四五六七八九十", "110101199003074514", true},  // 20 characters
      {"张三", "110101199003074515", false},  // wrong check digit
      {"张三", "110101199013070015", false},  // month 13
      {"张三", "110101199002300014", false},  // 30 February
      {"张三", "110101203001010014", false},  // born in 2030
      {"张三", "010101199003074514", false},  // first digit 0
      {"张三", "11010119900307451", false},
      {"张三", "110101801301001", false},
      {"张三", "", false},
      {"张", "110101199003074514", false},
      {"一二三四五六七八九十一二三四五六七八九十一", "110101199003074514", false},  // 21
      {"张\n三", "110101199003074514", false},
  };
  for (const auto& c : cases) {
    // Each case gets an account of its own, since an account that is already bound keeps its first
    // birth date.
    const JObjectPtr answer = Check(NewAccount(), c.name, c.number);
    if (c.accepted)
      EXPECT_EQ(answer->ToString(), R"({"code":0,"data":{"status":1}})") << c.number;
    else
      EXPECT_EQ(Outcome(answer), "1 身份信息不正确") << c.name << " " << c.number;
  }
  const JObjectPtr account = NewAccount();
  EXPECT_EQ(Outcome(Check(account, "张三", "110101199003074514", "1000000002")), "1 未知的应用");
  // Changes a copy, because the real account is still needed for the checks below.
  JObjectPtr stranger = account->Copy()->AsObject();
  stranger->Set("open_id", JToken::Create("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(Outcome(Check(stranger, "张三", "110101199003074514")), "1 账号不存在");
  // The open id is right but lacks "sdk_", and that is answered like an unknown account.
  EXPECT_EQ(Outcome(Post("/auth/Check", {{"bizId", kBizId},
                                         {"uid", account["open_id"]->AsString()},
                                         {"idName", "张三"},
                                         {"idNum", "110101199003074514"}})),
            "1 账号不存在");
  EXPECT_EQ(Outcome(Post("/auth/Check", {{"bizId", kBizId},
                                         {"uid", "sdk_" + account["open_id"]->AsString()},
                                         {"idName", "张三"}})),
            "1 参数错误: idNum");
  // Nothing of the refusals bound the account.
  EXPECT_EQ(Query(account)->ToString(), R"({"code":0,"data":{"status":2}})");
}

TEST_F(AntiAddictionTest, TheQueryTellsAdultsByTheServersDateInUtcPlus8) {
  // The 18th birthday counts from its first second in UTC+8. For a birth on 28 December 2008 the
  // answer turns at 1798387200, which is still 16:00 on the 27th in UTC. Someone born on 29
  // February 2000 comes of age on 1 March 2018, as that year has no such day.
  const struct {
    const char* number;
    int64_t now;
    bool adult;
  } cases[] = {
      {"110101200812270019", kSunday20261227At10, true},   // 18 today
      {"110101200812280014", kSunday20261227At10, false},  // 18 tomorrow
      {"110101200812280014", 1798387200 - 1, false},       // 23:59:59 on the 27th, UTC+8
      {"110101200812280014", 1798387200, true},            // midnight of the 28th, UTC+8
      {"110101200801010019", kSunday20261227At10, true},
      {"110101200002290018", 1519833540, false},  // 2018-02-28 23:59: not yet 18
      {"110101200002290018", 1519833600, true},   // 2018-03-01
  };
  for (const auto& c : cases) {
    // The case before left its own time in the clock, for some of them in 2018, so it is put back
    // before the account is made and checked.
    now_->store(kSunday20261227At10);
    const JObjectPtr account = NewAccount();
    ASSERT_EQ(Check(account, "李四", c.number)["code"]->OptInt(-1), 0) << c.number;
    now_->store(c.now);
    const JObjectPtr answer = Query(account);
    EXPECT_EQ(answer["code"]->OptInt(-1), 0);
    EXPECT_EQ(answer["data"]["status"]->OptInt(0), 1);
    EXPECT_EQ(answer["data"]["isAdult"]->AsBool(), c.adult) << c.number << " at " << c.now;
  }
  // A bound account keeps the birth date it was bound with.
  now_->store(kSunday20261227At10);
  const JObjectPtr minor = NewAccount();
  Check(minor, "李四", "110101200812280014");
  // The second check names an adult and is answered with success, yet the account stays that of
  // the minor: a later identity cannot lift the limits.
  EXPECT_EQ(Check(minor, "李四", "110101199003074514")["code"]->OptInt(-1), 0);
  EXPECT_FALSE(Query(minor)["data"]["isAdult"]->AsBool());
}

TEST_F(AntiAddictionTest, PlayHoursAreFridayToSundayAndTheListedDaysFrom20To21) {
  // The hour is open from 20:00 up to but not including 21:00. The two Thursdays are a week apart
  // and differ only in being listed. Saturday 12:30 in UTC+8 is 04:30 in UTC, and adding the eight
  // hours twice would give 20:30 and wrongly open it.
  const struct {
    int64_t now;
    const char* when;
    bool open;
  } cases[] = {
      {1798200000, "Friday 20:00", true},
      {1798203540, "Friday 20:59", true},
      {1798203600, "Friday 21:00", false},
      {1798199940, "Friday 19:59", false},
      {1798374600, "Sunday 20:30", true},
      {1798461000, "Monday 20:30", false},
      {1798115400, "Thursday 20:30, a listed day", true},
      {1798115400 - 7 * 86400, "Thursday 20:30, not listed", false},
      {1798259400, "Saturday 12:30 (20:30 in UTC would be the evening)", false},
  };
  for (const auto& c : cases) {
    now_->store(c.now);
    const HttpResult answer = HttpRequest(server_->HttpPort(), "GET", "/auth/Playtime");
    // Both answers have HTTP status 200 or not unchecked here; the body alone tells open, code 1,
    // from closed, code 0.
    EXPECT_EQ(answer.body, c.open ? R"({"code":1})" : R"({"code":0,"data":{"status":1}})")
        << c.when;
  }
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "POST", "/auth/Playtime").status, 405u);
}

TEST_F(AntiAddictionTest, ABindingNeedsTheCheckAndItsCardAndNothingOfTheIdentityIsLogged) {
  const JObjectPtr account = NewAccount();
  const std::map<std::string, std::string> card = {{"cardname", "王五"},
                                                   {"cardid", "110101199003074514"},
                                                   {"token", account["token"]->AsString()}};
  // The token is valid and the card well formed, so what is refused is the missing check.
  EXPECT_EQ(Outcome(Post("/ucenter/user/bind_card", card)), "1 请先通过实名认证");
  ASSERT_EQ(Check(account, "王五", "110101199003074514")["code"]->OptInt(-1), 0);
  EXPECT_EQ(Post("/ucenter/user/bind_card", card)->ToString(), R"({"code":0})");
  std::map<std::string, std::string> otherCard = card;
  otherCard["cardid"] = "110101200801010019";
  // This number is well formed too, but its birth date is 1 January 2008 and not the checked 7
  // March 1990.
  EXPECT_EQ(Outcome(Post("/ucenter/user/bind_card", otherCard)), "1 身份信息不正确");

  // The next login tells the client that the account is bound.
  const JObjectPtr again =
      Post("/ucenter/user/login_with_visitor", PassFields("device-" + std::to_string(devices_)));
  EXPECT_TRUE(again["data"]["id_card1"]->AsBool());

  // Makes sure that a binding request was logged at all; otherwise the searches for secrets could
  // pass on a log without it.
  bool bindLogged = false;
  for (const rt::LogLine& line : log_->Lines()) {
    for (const char* secret : {"王五", "110101199003074514", "110101200801010019"})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(account["token"]->AsString()), std::string::npos) << line.text;
    if (line.text.find("/ucenter/user/bind_card") != std::string::npos) {
      bindLogged = true;
      // The names of the fields stay readable while each value is replaced by the same six stars,
      // which hides its length as well.
      EXPECT_NE(line.text.find(R"({"cardid":"******","cardname":"******","token":"******"})"),
                std::string::npos)
          << line.text;
    }
  }
  EXPECT_TRUE(bindLogged);
}

}  // namespace
}  // namespace xq::test
