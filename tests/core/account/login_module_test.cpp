// The login module with the account pass: the first run's visitor login, the next run's
// automatic login, the binding page after start-up, the logout and the user centre.
#include "core/account/login_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/account/kv_pass_login.h"
#include "core/account/kv_pass_ui.h"
#include "core/account/qr_code_dialog.h"
#include "core/client/client.h"
#include "core/connection/disconnect_dialog.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/util/qr_generator.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/raw_image.h"
#include "tests/core/account/account_world.h"

namespace xq::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kVisitorPath = "/ucenter/user/login_with_visitor";
constexpr const char* kLoginPath = "/ucenter/user/login_with_username";
constexpr const char* kQueryPath = "/anti/auth/Query";
// The password and token are distinctive strings, so that a search of the logs for them can't hit
// anything else by chance. The %s takes a bare JSON boolean.
constexpr const char* kAccount =
    R"({"code": 0, "data": {"username": "guest_1", "password": "gpw-secret", "open_id": "open-1",
        "token": "tok-secret", "id_card1": %s}})";

// Builds the answer shared by the visitor login and the login by username; bound decides whether
// the account counts as having an identity card.
HttpResponse Account(bool bound) {
  std::string text = kAccount;
  text.replace(text.find("%s"), 2, bound ? "true" : "false");
  return Json(text);
}

class LoginModuleTest : public ::testing::Test {
 protected:
  // The status query is answered with status 1 in every test, so a bound account is let in without
  // each test having to route it.
  LoginModuleTest() { w.Route(kQueryPath, Json(R"({"code": 0, "data": {"status": 1}})")); }
  void TearDown() override { KVPassLogin::QueryAuthInfoCb = nullptr; }

  // The first run's login through the connect dialog's path and the panel's visitor button.
  void LogInAsVisitor() {
    // The account is bound, so the login ends without the binding page. The world has to be
    // started before this is called.
    w.Route(kVisitorPath, Account(true));
    w.c().network().LoginGame(false);
    // LoginGame does not have to open the panel itself, so the world is stepped until one is there
    // to press.
    ASSERT_TRUE(w.StepUntil([&] { return w.Panel() != nullptr; }));
    w.Panel()->DoQuickLogin();
    ASSERT_TRUE(w.LoggedIn());
  }

  AccountWorld w;
};

// Two runs share one world: stored data, routes and recorded requests survive the second Start.
// The first run logs in through the panel, the second with the username and password kept from it.
TEST_F(LoginModuleTest, AVisitorOfTheFirstRunLogsInAutomaticallyOnTheNext) {
  w.Start();
  // Nothing stored: start-up went on without asking anything.
  EXPECT_TRUE(w.Paths().empty());
  EXPECT_EQ(w.c().client().Login->LoginData, nullptr);
  LogInAsVisitor();
  const auto logins = w.GameRequests("User.Login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]["data"]->ToString(),
            R"({"type":"kavo","appid":"test-app","openid":"open-1","token":"tok-secret"})");
  EXPECT_EQ(w.Panel(), nullptr);
  EXPECT_EQ(w.c().client().Login->OpenID, "open-1");

  // Routed only now, since the first run has no stored account and must not ask for a login by
  // username.
  w.Route(kLoginPath, Account(true));
  w.Start(AccountWorld::Run{.autoLogin = true});
  // Start-up waited for the automatic login's answer.
  ASSERT_EQ(w.Forms(kLoginPath).size(), 1u);
  EXPECT_EQ(w.Forms(kLoginPath)[0].at("username"), "guest_1");
  EXPECT_EQ(w.Forms(kLoginPath)[0].at("pwd"), "gpw-secret");
  ASSERT_TRUE(w.LoggedIn());
  // The total over both runs: one login from the panel and one from the automatic login, which is
  // why the new one is at index 1.
  EXPECT_EQ(w.GameRequests("User.Login").size(), 2u);
  EXPECT_EQ(w.GameRequests("User.Login")[1]["data"]["openid"]->AsString(), "open-1");
  EXPECT_EQ(w.Panel(), nullptr);
  for (const char* secret : {"gpw-secret", "tok-secret"}) {
    EXPECT_EQ(w.c().CountLogs(secret), 0) << secret;
  }
}

// The second run has the account pass switched off, but the account stored by the first one wins:
// UseKavo stays true and the automatic login still takes place.
TEST_F(LoginModuleTest, AStoredAccountKeepsTheAccountPassWhenTheConfigurationTurnsItOff) {
  w.Start();
  LogInAsVisitor();
  w.Route(kLoginPath, Account(true));
  w.Start(AccountWorld::Run{.kavo = false});
  EXPECT_TRUE(w.c().client().Login->UseKavo());
  EXPECT_EQ(w.Forms(kLoginPath).size(), 1u);
  // The link opens with the automatic login's data.
  ASSERT_TRUE(w.LoggedIn());
  // The first run's login is in the same list, so the last entry is the one that belongs to this
  // run.
  EXPECT_EQ(w.GameRequests("User.Login").back()["data"]->ToString(),
            R"({"type":"kavo","appid":"test-app","openid":"open-1","token":"tok-secret"})");
}

// Tries the binding switch off and then on with an unbound account. The automatic login goes
// through both times, but the page may appear only with the switch on.
TEST_F(LoginModuleTest, AnUnboundAutomaticLoginOpensTheBindingPageAfterStartUp) {
  for (const bool bindSwitch : {false, true}) {
    // This first start only gives the test a running world in which to store the account; the
    // start further down is the one being checked.
    w.Start(AccountWorld::Run{.bindCard = bindSwitch});
    KVPassLogin::SetUsername("guest_1");
    KVPassLogin::SetPassword("gpw-secret");
    w.Route(kLoginPath, Account(false));
    // Counted after the first start because the second round finds the account stored by the
    // first, so that start may already have sent a login of its own.
    const size_t logins = w.Forms(kLoginPath).size();
    w.Start(AccountWorld::Run{.bindCard = bindSwitch});
    // The binding page comes after start-up, so it gets two steps to open before the panel is
    // looked for.
    w.c().Step(2);
    // Start-up went on after the automatic login's answer (whose data the link may have used).
    ASSERT_EQ(w.Forms(kLoginPath).size(), logins + 1);
    EXPECT_EQ(KVPassLogin::OpenID, "open-1");
    KVPassUI* panel = w.Panel();
    EXPECT_EQ(panel != nullptr, bindSwitch);
    if (panel) {
      EXPECT_EQ(panel->uiType, KVPassUIType::BindCard);
    }
  }
}

TEST_F(LoginModuleTest, TheHostsLogoutSendsThePlayerBackForTheRestOfTheRun) {
  w.Start(AccountWorld::Run{.kavo = false, .autoLogin = true});
  ASSERT_TRUE(w.LoggedIn());
  {
    // Lives only inside this block, so it counts the returns to the start screen caused by the
    // logout and nothing from the login that follows.
    BackToStartCount backToStart;
    w.c().client().Login->Logout();
    ASSERT_TRUE(w.StepUntil([&] { return w.c().client().Player->LoginOut; }));
    // The player's flag and the closed link are waited for separately, as they need not change in
    // the same step.
    ASSERT_TRUE(w.StepUntil([&] { return !w.c().network().IsLogin; }));
    EXPECT_EQ(backToStart.count, 1);
  }
  EXPECT_FALSE(w.c().network().Token);
  // Half a second gives a disconnect dialog time to turn up; a logout the player asked for must
  // not be shown as a lost connection.
  w.c().StepFor(0.5);
  EXPECT_EQ(w.c().world().Find("Canvas")->GetComponentInChildren<DisconnectDialog>(), nullptr);

  w.c().network().LoginGame(false);
  ASSERT_TRUE(w.LoggedIn(2));
  // A new login does not clear the flag: it stays set until the run ends.
  EXPECT_TRUE(w.c().client().Player->LoginOut);
}

TEST_F(LoginModuleTest, TheUserCentreIsAQrCodeOnTvAndTheBrowserElsewhere) {
  for (const bool tv : {false, true}) {
    w.Start(AccountWorld::Run{.tv = tv});
    // The address is built from these values, so they are set directly and no login is needed.
    KVPassLogin::OpenID = "open-1";
    KVPassLogin::Token = "tok-secret";
    KVPassLogin::SetUsername("guest_1");
    w.c().client().Login->OpenUserCenter();
    w.c().Step();
    const std::string address = KVPassLogin::UserCenterAddress();
    // The two expected pieces leave the value of device between them open and fix everything
    // around it.
    EXPECT_THAT(address, HasSubstr("/m/user/my.html?data={\"appid\":\"test-app\",\"device\":"));
    EXPECT_THAT(address,
                HasSubstr("\"openid\":\"open-1\",\"token\":\"tok-secret\",\"username\":\"guest_1\","
                          "\"redirect\":false}"));
    QRCodeDialog* dialog = w.c().world().Find("Canvas")->GetComponentInChildren<QRCodeDialog>();
    if (tv) {
      EXPECT_TRUE(w.c().world().OpenedUrls().empty());
      ASSERT_TRUE(dialog && dialog->image->texture);
      // Encoding the same address again and comparing pixels proves what the code holds without
      // needing a decoder.
      const auto expected = QRGenerator::EncodeString(address);
      EXPECT_EQ(dialog->image->texture->pixels(), expected->pixels());
    } else {
      EXPECT_EQ(dialog, nullptr);
      ASSERT_EQ(w.c().world().OpenedUrls().size(), 1u);
      EXPECT_EQ(w.c().world().OpenedUrls()[0], address);
    }
    EXPECT_EQ(w.c().CountLogs("tok-secret"), 0);
    // The address carries the token, so neither the token nor the page's name may show up in the
    // logs.
    EXPECT_EQ(w.c().CountLogs("my.html"), 0);
  }
}

}  // namespace
}  // namespace xq::testing
