// The account-pass panel: its checks, its pages and its one report to the opener.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/account/kv_pass_login.h"
#include "core/account/kv_pass_ui.h"
#include "framework/localization/localized_util.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "tests/core/account/account_world.h"

namespace xq::testing {
namespace {

constexpr const char* kRegisterPath = "/ucenter/user/register_with_username";
constexpr const char* kVisitorPath = "/ucenter/user/login_with_visitor";
constexpr const char* kLoginPath = "/ucenter/user/login_with_username";
constexpr const char* kQueryPath = "/anti/auth/Query";
constexpr const char* kCheckPath = "/anti/auth/Check";
constexpr const char* kBindPath = "/ucenter/user/bind_card";
// The %s is a placeholder for a bare JSON boolean, so this text is not valid JSON until Visitor
// has filled it in.
constexpr const char* kVisitor =
    R"({"code": 0, "data": {"username": "guest_1", "password": "gpw-1", "open_id": "open-1",
        "token": "tok-1", "id_card1": %s}})";

// Swaps the two characters of %s for true or false without quotes, so id_card1 reaches the panel
// as a boolean and not as a string.
std::string Visitor(bool bound) {
  std::string text = kVisitor;
  text.replace(text.find("%s"), 2, bound ? "true" : "false");
  return text;
}

class KVPassPanelTest : public ::testing::Test {
 protected:
  // The callback belongs to KVPassLogin and not to the fixture, so one left by a panel would
  // outlast its test. Clearing it here keeps it from running in the next one.
  void TearDown() override { KVPassLogin::QueryAuthInfoCb = nullptr; }

  // Shows a panel of the given kind and returns it, with the report count and data reset first.
  // The pointer is taken from Show's last callback, which has to run before Show returns. The
  // reference is good only while that panel is open.
  KVPassUI& Open(KVPassUIType type) {
    reports = 0;
    reported = nullptr;
    KVPassUI* shown = nullptr;
    KVPassUI::Show(
        kAppID,
        [this](JObjectPtr data) {
          // Counting the calls, and not just keeping the data, lets a test tell one report from
          // two, and a report of null from no report.
          ++reports;
          reported = std::move(data);
        },
        type, [&](KVPassUI* panel) { shown = panel; });
    EXPECT_TRUE(shown);
    return *shown;
  }

  // Before the world, which may still report when its panel closes at the end.
  int reports = 0;
  JObjectPtr reported;
  // Members are destroyed in reverse order of declaration, so the world goes first, while the two
  // members that the callback writes still exist.
  AccountWorld w;
};

// Runs one panel through ten refused rows and two accepted ones. The accepted lengths are pinned
// from both sides: a name of 5 or 17 characters is refused while 6 and 16 pass, and a password of
// 5 is refused while 6 passes. The row with an empty confirmation also has two differing
// passwords, yet expects the tip for the missing field, so that check has to come before the
// comparison.
TEST_F(KVPassPanelTest, RegistrationChecksTheFieldsInOrderBeforeAsking) {
  w.Start();
  // The server refuses whatever is sent, so the panel stays open after the accepted rows too and
  // the same one can serve the whole table.
  w.Route(kRegisterPath, Json(R"({"code": 1, "msg": "用户名已被注册"})"));
  KVPassUI& panel = Open(KVPassUIType::Register);
  struct Case {
    bool agree;
    std::string name, password, confirm;
    const char* refusal;  // none: the request goes out, and the server's refusal shows
  } cases[] = {
      {false, "player_1", "secret1", "secret1", "UI_KVPASSUI_DOCHECK"},
      {true, "", "secret1", "secret1", "UI_KVPASSUI_DOLOGIN"},
      {true, "player_1", "", "secret1", "UI_KVPASSUI_DOLOGIN_1"},
      {true, "player_1", "secret1", "", "UI_KVPASSUI_DOREGISTER"},
      {true, "abcde", "secret1", "secret1", "UI_KVPASSUI_DOREGISTER_1"},
      {true, "abcdefghijklmnopq", "secret1", "secret1", "UI_KVPASSUI_DOREGISTER_1"},
      {true, "abc-def", "secret1", "secret1", "UI_KVPASSUI_DOREGISTER_1"},
      {true, "player_1", "short", "short", "UI_KVPASSUI_DOREGISTER_2"},
      {true, "player_1", "has space", "has space", "UI_KVPASSUI_DOREGISTER_2"},
      {true, "player_1", "secret1", "secret2", "UI_KVPASSUI_DOREGISTER_3"},
      {true, "abc_12", "abcdef", "abcdef", nullptr},
      {true, "abcdefghijklmnop", "A@[]^_", "A@[]^_", nullptr},
  };
  // Counts the requests expected so far, since the recorded forms add up over the rows.
  size_t sent = 0;
  for (const Case& c : cases) {
    // Neighbouring rows expect the same tip, such as the three bad names. Without clearing, a tip
    // left by the row before would pass for this one's, and the wait for the server's message in
    // the last row would end at once.
    w.ClearTip();
    panel.registerAgree->SetIsOnWithoutNotify(c.agree);
    panel.registerName->SetTextWithoutNotify(c.name);
    panel.registerPassword->SetTextWithoutNotify(c.password);
    panel.registerConfirm->SetTextWithoutNotify(c.confirm);
    panel.DoRegister();
    if (c.refusal) {
      EXPECT_EQ(w.Tip(), LocalizedUtil::t(c.refusal)) << c.name << " / " << c.password;
      continue;
    }
    ASSERT_TRUE(w.WaitForRequests(kRegisterPath, ++sent)) << c.name;
    ASSERT_TRUE(w.StepUntil([&] { return w.Tip() == "用户名已被注册"; })) << c.name;
    const auto form = w.Forms(kRegisterPath).back();
    EXPECT_EQ(form.at("username"), c.name);
    EXPECT_EQ(form.at("pwd"), c.password);
  }
  // Just the two accepted rows got as far as the server; the ten others were stopped in the panel.
  EXPECT_EQ(w.Forms(kRegisterPath).size(), 2u);
  EXPECT_EQ(reports, 0);  // a refusal keeps the panel open
  EXPECT_EQ(w.Panel(), &panel);
}

// A refused login is enough to store the agreement. The first panel starts unticked, gets an
// answer with code 1 and is closed; the second one must then start ticked.
TEST_F(KVPassPanelTest, AnyAnswerStoresTheAgreementAndTheNextPanelStartsWithIt) {
  w.Start();
  KVPassUI& first = Open(KVPassUIType::Login);
  EXPECT_FALSE(first.loginAgree->isOn());
  first.loginAgree->SetIsOnWithoutNotify(true);
  first.loginName->SetTextWithoutNotify("player_1");
  first.loginPassword->SetTextWithoutNotify("wrong-pw");
  w.Route(kLoginPath, Json(R"({"code": 1, "msg": "用户名或密码错误"})"));
  first.DoLogin();
  ASSERT_TRUE(w.StepUntil([&] { return w.Tip() == "用户名或密码错误"; }));
  EXPECT_TRUE(KVPassLogin::UserAgree());
  w.Back();
  EXPECT_EQ(reports, 1);  // closed another way: none, once
  EXPECT_EQ(reported, nullptr);

  KVPassUI& second = Open(KVPassUIType::Login);
  EXPECT_TRUE(second.loginAgree->isOn());
  // Empties the name whatever the set-up put there, so that DoLogin stops at the tip for a missing
  // name, the same one that registration shows.
  second.loginName->SetTextWithoutNotify("");
  w.ClearTip();
  second.DoLogin();
  EXPECT_EQ(w.Tip(), LocalizedUtil::t("UI_KVPASSUI_DOLOGIN"));
}

// The account comes back with id_card1 false, yet with the switch off there is neither a binding
// page nor a status query before the report.
TEST_F(KVPassPanelTest, WithoutTheBindingSwitchALoginClosesThePanelAtOnce) {
  w.Start(AccountWorld::Run{.bindCard = false});
  w.Route(kVisitorPath, Json(Visitor(false)));
  KVPassUI& panel = Open(KVPassUIType::Login);
  panel.DoQuickLogin();
  ASSERT_TRUE(w.StepUntil([&] { return reports == 1; }));
  ASSERT_TRUE(reported);
  // Comparing the whole text fixes the fields and their order, and shows that the username and
  // password are not part of the report.
  EXPECT_EQ(reported->ToString(),
            R"({"type":"kavo","appid":"test-app","openid":"open-1","token":"tok-1"})");
  EXPECT_EQ(w.Panel(), nullptr);
  EXPECT_TRUE(w.Forms(kQueryPath).empty());
  // The visitor account is kept for the next automatic login.
  EXPECT_EQ(KVPassLogin::Username(), "guest_1");
  EXPECT_EQ(KVPassLogin::Password(), "gpw-1");
}

// An account that is already bound still costs one status query, and the opener gets its report
// after that answer.
TEST_F(KVPassPanelTest, ABoundAccountIsLetInByTheStatusQuery) {
  w.Start();
  w.Route(kVisitorPath, Json(Visitor(true)));
  w.Route(kQueryPath, Json(R"({"code": 0, "data": {"status": 1, "isAdult": true}})"));
  Open(KVPassUIType::Login).DoQuickLogin();
  ASSERT_TRUE(w.StepUntil([&] { return reports == 1; }));
  ASSERT_TRUE(reported);
  EXPECT_EQ((*reported)["openid"]->AsString(), "open-1");
  EXPECT_EQ(w.Forms(kQueryPath).size(), 1u);
}

// Follows an unbound visitor through the whole path: the login turns the open panel to its binding
// page, bad entries are refused there, and a good pair leads to the single report.
TEST_F(KVPassPanelTest, AnUnboundAccountBindsThenIsLetIn) {
  w.Start();
  w.Route(kVisitorPath, Json(Visitor(false)));
  KVPassUI& panel = Open(KVPassUIType::Login);
  panel.DoQuickLogin();
  ASSERT_TRUE(w.StepUntil([&] { return panel.uiType == KVPassUIType::BindCard; }));
  EXPECT_TRUE(panel.bindCardPage->activeSelf());
  EXPECT_FALSE(panel.loginPage->activeSelf());

  // Each row breaks one rule: an empty name, a name in Latin letters, an empty number, and a
  // number whose date part 19491331 has a month 13. The number used in the other rows ends in a
  // lower-case x and is the one accepted below.
  struct Case {
    std::string name, number, tip;
  } refusals[] = {
      {"", "11010519491231002x", "请输入姓名"},
      {"Zhang", "11010519491231002x", "您输入的姓名不正确"},
      {"张三", "", "请输入身份证号"},
      {"张三", "110105194913310021", "您输入的身份证号不正确"},
  };
  for (const Case& c : refusals) {
    w.ClearTip();
    panel.cardName->SetTextWithoutNotify(c.name);
    panel.cardID->SetTextWithoutNotify(c.number);
    panel.DoBindCard();
    EXPECT_EQ(w.Tip(), c.tip) << c.name << " " << c.number;
  }
  // The four refusals were decided in the panel, without a request to the check.
  EXPECT_TRUE(w.Forms(kCheckPath).empty());

  // These answers are put in place before the accepted pair is entered, so that the requests it
  // sets off can run through to the report.
  w.Route(kCheckPath, Json(R"({"code": 0, "data": {"status": 1}})"));
  w.Route(kBindPath, Json(R"({"code": 0})"));
  w.Route(kQueryPath, Json(R"({"code": 0, "data": {"status": 1}})"));
  panel.cardName->SetTextWithoutNotify("张三");
  panel.cardID->SetTextWithoutNotify("11010519491231002x");
  panel.DoBindCard();
  ASSERT_TRUE(w.StepUntil([&] { return reports == 1; }));
  EXPECT_TRUE(reported);
  EXPECT_TRUE(KVPassLogin::isBindCard);
  EXPECT_EQ(w.Tip(), "实名注册成功");
}

// The account is stored after the start, which sets up the world, but before the panel opens,
// because the set-up reads it then.
TEST_F(KVPassPanelTest, TheSetUpShowsTheStoredAccountTheVersionAndTheTvNotice) {
  w.Start(AccountWorld::Run{.tv = true});
  KVPassLogin::SetUsername("player_1");
  KVPassLogin::SetPassword("pw-1");
  KVPassUI& panel = Open(KVPassUIType::Login);
  EXPECT_EQ(panel.loginName->text(), "player_1");
  EXPECT_EQ(panel.loginPassword->text(), "pw-1");
  EXPECT_EQ(panel.versionText->text(), "v2.3.4");
  EXPECT_TRUE(panel.tipText->gameObject()->activeSelf());
  EXPECT_EQ(panel.tipText->text(), KVPassLogin::LoginTip);
  // TV boxes have no browser: the reset page comes as a QR code.
  panel.DoFindPassword();
  EXPECT_TRUE(panel.findPasswordPage->activeSelf());
  EXPECT_TRUE(panel.findPasswordImage->texture);
  EXPECT_TRUE(w.c().world().OpenedUrls().empty());
}

TEST_F(KVPassPanelTest, OutsideTvModeTheResetPageOpensInTheBrowser) {
  w.Start();
  KVPassUI& panel = Open(KVPassUIType::Login);
  EXPECT_FALSE(panel.tipText->gameObject()->activeSelf());
  panel.DoFindPassword();
  ASSERT_EQ(w.c().world().OpenedUrls().size(), 1u);
  EXPECT_EQ(w.c().world().OpenedUrls().front(), KVPassLogin::FindPassword());
  EXPECT_NE(KVPassLogin::FindPassword().find("/ucenter/user/reset_password.html"),
            std::string::npos);
  // The reset page opens outside the panel, so the login page stays where it was.
  EXPECT_TRUE(panel.loginPage->activeSelf());
}

}  // namespace
}  // namespace xq::testing
