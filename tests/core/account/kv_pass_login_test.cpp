// The account pass's calls against a scripted HTTP server: login answers, the real-name
// binding, the status query and the play-time check.
#include "core/account/kv_pass_login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/account/kv_pass_ui.h"
#include "core/client/client.h"
#include "core/native/native_module.h"
#include "framework/localization/localized_util.h"
#include "tests/core/account/account_world.h"

namespace xq::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Key;

// The paths follow from the addresses that Start sets: /ucenter hangs on the bare origin, /anti on
// the anti-addiction address. They carry no query string, since routes are matched without it.
constexpr const char* kLoginPath = "/ucenter/user/login_with_username";
constexpr const char* kCheckPath = "/anti/auth/Check";
constexpr const char* kBindPath = "/ucenter/user/bind_card";
constexpr const char* kQueryPath = "/anti/auth/Query";
constexpr const char* kPlayTimePath = "/anti/auth/Playtime";

class KVPassLoginTest : public ::testing::Test {
 protected:
  void SetUp() override { w.Start(AccountWorld::Run{.kavo = false}); }
  // The callback is static and would outlive the test, along with whatever locals it captured.
  void TearDown() override { KVPassLogin::QueryAuthInfoCb = nullptr; }

  // The login's answer: the login data, or none; nothing when no answer came.
  std::optional<JObjectPtr> LoginWith(const std::string& name, const std::string& password) {
    // Two levels of absence: an empty optional means the callback never ran, while a null pointer
    // inside means it ran and reported a failed login.
    std::optional<JObjectPtr> result;
    KVPassLogin::Login(name, password, [&](JObjectPtr data) { result = std::move(data); });
    w.StepUntil([&] { return result.has_value(); });
    return result;
  }

  // The binding's reports; steps until every request of the case was answered.
  std::optional<bool> Bind(size_t requests) {
    std::optional<bool> bound;
    // The count of earlier requests and the cleared tip keep the wait below from being satisfied
    // by what a previous case left behind.
    const size_t before = w.Paths().size();
    w.ClearTip();
    KVPassLogin::BindCard("张三", "11010519491231002x", [&](bool ok) { bound = ok; });
    // A refused binding shows a tip and never calls back, so either sign ends the wait, once the
    // expected number of requests has arrived.
    w.StepUntil([&] { return w.Paths().size() >= before + requests && (bound || w.Tip()); });
    // The extra time lets an unexpected further request show up before the caller counts them.
    w.c().StepFor(0.2);
    return bound;
  }

  AccountWorld w;
};

// An answer without a code fails just like a nonzero one. The server's msg becomes the tip when
// there is one, otherwise a general text; a dropped connection has a text of its own.
TEST_F(KVPassLoginTest, LoginAnswersGiveLoginDataOnlyForCodeZero) {
  const std::string failed = LocalizedUtil::t("GAMECLIENT_KVPASSLOGIN_REQUESTCALLBACK");
  const std::string unreachable = LocalizedUtil::t("GAMECLIENT_KVPASSLOGIN_REQUESTCALLBACK_1");
  struct Case {
    HttpResponse answer;
    bool loginData;
    std::optional<std::string> tip;
  } cases[] = {
      {Json(R"({"code": 0, "data": {}})"), true, std::nullopt},
      {Json(R"({"msg": "用户名或密码错误"})"), false, "用户名或密码错误"},
      {Json(R"({"code": 1})"), false, failed},
      {Json("not an object"), false, failed},
      {Dropped(), false, unreachable},
  };
  for (const Case& c : cases) {
    w.Route(kLoginPath, c.answer);
    const auto result = LoginWith("player_1", "secret-pw-1");
    ASSERT_TRUE(result) << c.answer.body;
    EXPECT_EQ(*result != nullptr, c.loginData) << c.answer.body;
    EXPECT_EQ(w.Tip(), c.tip) << c.answer.body;
    if (*result) {
      // The data object of the successful case is empty, so the fields missing from it come out as
      // empty strings rather than failing the login.
      EXPECT_EQ((**result).ToString(), R"({"type":"kavo","appid":"","openid":"","token":""})");
    }
    w.ClearTip();
  }
  const auto forms = w.Forms(kLoginPath);
  ASSERT_FALSE(forms.empty());
  // The form is a map, so its keys come in alphabetical order, and ElementsAre also fails on an
  // extra field.
  EXPECT_THAT(forms.front(), ElementsAre(Key("appid"), Key("device"), Key("pwd"), Key("username"),
                                         Key("version")));
  // The version sent is not the "2.3.4" that Start puts in the packaged settings.
  EXPECT_EQ(forms.front().at("version"), "1000000");
  EXPECT_EQ(forms.front().at("device"), w.c().client().Native->GetDeviceID());
}

TEST_F(KVPassLoginTest, ALoginStoresTheAccountAndItsIdentity) {
  KVPassLogin::SetAppID(kAppID);
  w.Route(kLoginPath, Json(R"({"code": 0, "data": {"username": "player_1", "password": "pw-2",
                               "open_id": "open-9", "token": "tok-9", "id_card1": true}})"));
  // The password typed is pw-1 but the answer carries pw-2, which shows that the stored one comes
  // from the server.
  const auto result = LoginWith("player_1", "pw-1");
  ASSERT_TRUE(result && *result);
  EXPECT_EQ((**result).ToString(),
            R"({"type":"kavo","appid":"test-app","openid":"open-9","token":"tok-9"})");
  EXPECT_EQ(KVPassLogin::Username(), "player_1");
  EXPECT_EQ(KVPassLogin::Password(), "pw-2");
  EXPECT_TRUE(KVPassLogin::isBindCard);

  // An answer without them keeps what is stored.
  w.Route(kLoginPath, Json(R"({"code": 0, "data": {"open_id": "open-9"}})"));
  ASSERT_TRUE(LoginWith("player_1", "pw-2"));
  EXPECT_EQ(KVPassLogin::Password(), "pw-2");
  // Unlike the password, the binding flag follows the latest answer: without id_card1 it falls
  // back to false.
  EXPECT_FALSE(KVPassLogin::isBindCard);
}

TEST_F(KVPassLoginTest, TheLogNamesEachLoginButNoSecret) {
  KVPassLogin::SetAppID(kAppID);
  w.Route(kLoginPath, Json(R"({"code": 0, "data": {"open_id": "o", "token": "tok-secret"}})"));
  ASSERT_TRUE(LoginWith("player_1", "pw-secret"));
  w.Route(kLoginPath, Dropped());
  // This passes for the dropped answer too, because the optional holds a null pointer: the login
  // reported back, though without data.
  ASSERT_TRUE(LoginWith("player_1", "pw-secret"));
  // Both attempts are logged with the app id and device, whatever their outcome; the dropped one
  // adds the failure line.
  EXPECT_EQ(w.c().CountLogs("[KVPass] login appid=test-app device="), 2);
  EXPECT_EQ(w.c().CountLogs("[KVPass] login failed"), 1);
  for (const char* secret : {"pw-secret", "tok-secret", "player_1"}) {
    EXPECT_EQ(w.c().CountLogs(secret), 0) << secret;
  }
}

// The identity check goes first and the bind request follows only on code 0 with status 1, so a
// code 0 without data already ends in the general failure text. An empty body from the bind
// service still counts as success.
TEST_F(KVPassLoginTest, TheBindingSucceedsOnlyWhenBothServicesTakeIt) {
  // Set directly in place of a login; they return below as the uid "sdk_open-9" and the token
  // field.
  KVPassLogin::OpenID = "open-9";
  KVPassLogin::Token = "tok-9";
  struct Case {
    HttpResponse check;
    std::optional<HttpResponse> bind;  // none: never asked
    std::optional<bool> bound;
    std::optional<std::string> tip;
  } cases[] = {
      {Json(R"({"code": 0, "data": {"status": 1}})"), Json(R"({"code": 0})"), true, std::nullopt},
      {Json(R"({"code": 0, "data": {"status": 1}})"), Json(""), true, std::nullopt},
      {Json(R"({"code": 0, "data": {"status": 1}})"), Json(R"({"code": 1, "msg": "已被绑定"})"),
       std::nullopt, "已被绑定"},
      {Json(R"({"code": 0, "data": {"status": 1}})"), Json(R"({"code": 2})"), std::nullopt,
       "实名认证失败"},
      {Json(R"({"code": 0})"), std::nullopt, std::nullopt, "实名认证失败"},
      {Json(R"({"code": 1, "msg": "身份信息不正确"})"), std::nullopt, std::nullopt,
       "身份信息不正确"},
  };
  for (const Case& c : cases) {
    w.Route(kCheckPath, c.check);
    // A case without a bind answer leaves the previous route in place, so the request count below,
    // not a 404, proves that the service was not asked.
    if (c.bind) w.Route(kBindPath, *c.bind);
    const size_t binds = w.Forms(kBindPath).size();
    const std::optional<bool> bound = Bind(c.bind ? 2 : 1);
    EXPECT_EQ(bound, c.bound) << c.check.body;
    EXPECT_EQ(w.Forms(kBindPath).size(), binds + (c.bind ? 1 : 0)) << c.check.body;
    if (c.tip) {
      EXPECT_EQ(w.Tip(), c.tip) << c.check.body;
    }
  }
  // The first case's forms are compared whole: the check gets the name and number but no token,
  // the bind gets the token but no uid. The lower-case x of the card number is sent as typed.
  const auto checks = w.Forms(kCheckPath);
  ASSERT_FALSE(checks.empty());
  EXPECT_EQ(checks.front(), (std::map<std::string, std::string>{{"bizId", kBizId},
                                                                {"idName", "张三"},
                                                                {"idNum", "11010519491231002x"},
                                                                {"uid", "sdk_open-9"}}));
  EXPECT_EQ(w.Forms(kBindPath).front(),
            (std::map<std::string, std::string>{
                {"cardid", "11010519491231002x"}, {"cardname", "张三"}, {"token", "tok-9"}}));
}

// Status 1 lets the player in when isAdult is true or absent; status 2 or no status turns the
// panel to the binding page; status 0 shows the notice and does neither.
TEST_F(KVPassLoginTest, TheStatusQueryLetsInBindsOrHoldsThePlayer) {
  KVPassLogin::OpenID = "open-9";
  const std::string pending = "您的信息正在认证中，请稍后重登。点击<确定>退出游戏。";
  struct Case {
    const char* query;
    bool letIn;
    bool bindPage;
    std::optional<std::string> notice;
  } cases[] = {
      {R"({"code": 0, "data": {"status": 1}})", true, false, std::nullopt},
      {R"({"code": 0, "data": {"status": 1, "isAdult": true}})", true, false, std::nullopt},
      {R"({"code": 0, "data": {"status": 2}})", false, true, std::nullopt},
      {R"({"code": 0, "data": {}})", false, true, std::nullopt},
      {R"({"code": 0, "data": {"status": 0}})", false, false, pending},
  };
  for (const Case& c : cases) {
    KVPassUI* panel = nullptr;
    // Show must hand over the panel before it returns, as the next line already needs it.
    KVPassUI::Show(kAppID, nullptr, KVPassUIType::Login, [&](KVPassUI* shown) { panel = shown; });
    ASSERT_TRUE(panel);
    w.Route(kQueryPath, Json(c.query));
    bool letIn = false;
    const size_t before = w.Forms(kQueryPath).size();
    KVPassLogin::QueryAuthInfo([&] { letIn = true; }, panel);
    ASSERT_TRUE(w.WaitForRequests(kQueryPath, before + 1));
    // The wait above ends when the request arrives, which is before the client has handled the
    // answer, so it needs time to act on it.
    w.c().StepFor(0.3);
    EXPECT_EQ(letIn, c.letIn) << c.query;
    EXPECT_EQ(panel->uiType == KVPassUIType::BindCard, c.bindPage) << c.query;
    EXPECT_EQ(w.Dialog(), c.notice) << c.query;
    while (w.Panel() || w.Dialog()) w.Back();
  }
  EXPECT_EQ(w.Forms(kQueryPath).front(),
            (std::map<std::string, std::string>{{"bizId", kBizId}, {"uid", "sdk_open-9"}}));
}

// Code 1 lets the minor in, while code 0 with status 1 refuses with the notice and a return to the
// start screen. An answer without a code does neither: the player is not let in and sees no
// dialog.
TEST_F(KVPassLoginTest, AMinorPlaysOnlyWhenThePlayTimeCheckAllowsIt) {
  const std::string refused =
      "按照版署要求，未成年玩家可在周五、周六、周日和法定节假日每晚20时至21时登陆游戏，其他时间无法"
      "登陆游戏。点击<确定>退出游戏。";
  struct Case {
    HttpResponse playTime;
    bool letIn;
    bool notice;
  } cases[] = {
      {Json(R"({"code": 1})"), true, false},
      {Json(R"({"code": 0, "data": {"status": 1}})"), false, true},
      {Json(R"({"data": {"status": 0}})"), false, false},
      {Json("{}"), false, false},
  };
  // The status query gives the same answer throughout: verified but not adult, which is what leads
  // on to the play-time check.
  w.Route(kQueryPath, Json(R"({"code": 0, "data": {"status": 1, "isAdult": false}})"));
  for (const Case& c : cases) {
    w.Route(kPlayTimePath, c.playTime);
    bool letIn = false;
    // A refused minor is sent back to the start screen.
    BackToStartCount backToStart;
    // Each case makes two requests, the status query and then the play-time check, so the wait is
    // for two more than before.
    const size_t before = w.Paths().size();
    KVPassLogin::QueryAuthInfo([&] { letIn = true; }, nullptr);
    ASSERT_TRUE(w.StepUntil([&] { return w.Paths().size() >= before + 2; }));
    w.c().StepFor(0.3);
    EXPECT_EQ(letIn, c.letIn) << c.playTime.body;
    // The counter is made anew for each case, so a refusal must give exactly one return and the
    // other cases none.
    EXPECT_EQ(backToStart.count, c.notice ? 1 : 0) << c.playTime.body;
    EXPECT_EQ(w.Dialog(), c.notice ? std::optional<std::string>(refused) : std::nullopt)
        << c.playTime.body;
    // Closes the notice, which would otherwise still be on show when the next case looks for a
    // dialog.
    if (c.notice) w.Back();
    EXPECT_EQ(w.Paths().back(), kPlayTimePath);
  }
}

}  // namespace
}  // namespace xq::testing
