// The start screen as the boot shows it: its texts, the buttons that follow the configuration
// and the login, and the way back in after a logout.
#include "core/menu/start_board.h"

#include <gtest/gtest.h>

#include <string>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "core/menu/mod_menu.h"
#include "core/player/player_module.h"
#include "framework/localization/localization.h"
#include "runtime/core/gameobject.h"
#include "table/menu/main_board.h"
#include "tests/core/menu/menu_client.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

constexpr const char* kStack = "Canvas/GameArea/SafeArea/ModMenu";
const std::string kBoard = std::string(kStack) + "/Group/StartBoard(Clone)";
const std::string kConnect = std::string(kStack) + "/Group/ConnectDialog(Clone)";

JObjectPtr SupportAge(bool on) {
  JObjectPtr config = JObject::New();
  config->Add("SupportAge", on);
  return config;
}

TEST(StartBoardTest, ShowsTheVersionAndTheChineseNoticeOnlyInChinese) {
  for (const char* device : {"zh_CN", "zh_TW", "en_US", "vi_VN"}) {
    SCOPED_TRACE(device);
    MenuClient c({.systemLanguage = device});
    ASSERT_TRUE(c.Booted());
    EXPECT_EQ(c.world().TextOf(kBoard + "/Version"), "v" + c.client()->Config->Version.value());
    EXPECT_EQ(c.world().IsVisible(kBoard + "/InfoCN"),
              Localization::Language() == LanguageEnum::zh);
    if (std::string(device) == "zh_CN") {
      EXPECT_EQ(Localization::Language(), LanguageEnum::zh);
    }
  }
}

// A restart (the language dialog's) replaces the start screen: only the new one may answer a
// configuration notification.
TEST(StartBoardTest, TheAgeButtonFollowsEachConfigurationNotificationAlsoAfterARestart) {
  MenuClient c({});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (run == 1) {
      Client::RestartGame();
      c.Step();
    }
    ASSERT_TRUE(c.Booted());
    for (bool on : {true, false, true}) {
      c.client()->Config->UpdateServerConfig(SupportAge(on));
      EXPECT_EQ(c.world().IsVisible(kBoard + "/BtnAge"), on);
    }
  }
}

TEST(StartBoardTest, TheFeedbackButtonAppearsWhenALoginFindsNoLoginData) {
  MenuClient c({});
  ASSERT_TRUE(c.Booted());
  EXPECT_FALSE(c.world().IsVisible(kBoard + "/BtnFeedback"));
  NetworkModule::EvtLoginFail.Trigger();
  EXPECT_TRUE(c.world().IsVisible(kBoard + "/BtnFeedback"));
}

// The connect dialog over it asks the host for a banner; the start screen wants none, when it
// opens and whenever a screen above it closes.
TEST(StartBoardTest, HidesTheBannerWhenShownAndWhenAScreenAboveCloses) {
  MenuClient c({});
  ASSERT_TRUE(c.Booted());
  const auto calls = [&](const char* name) {
    c.Step(2);
    int count = 0;
    for (const JObjectPtr& entry : c.host().Journal()) count += entry["call"]->OptString() == name;
    return count;
  };
  EXPECT_EQ(calls("showBannerAds"), 1);
  EXPECT_EQ(calls("hideBannerAds"), 1);
  c.root().Back(true);  // the connect dialog
  EXPECT_EQ(calls("hideBannerAds"), 2);
}

TEST(StartBoardTest, AfterALogoutItWaitsForTheLoginButtonWhichLeadsToTheMainMenu) {
  test::ScriptedWsServer server{test::ScriptedWsServer::Options{}};
  test::ScriptRule login;
  login.result = JObject::Parse(R"({"token": "t", "id": 3, "name": "Nan", "nScore": 0,
                                    "rScore": 0, "location": "北京"})");
  server.SetRule("User.Login", login);
  MenuClient c({.serverUrl = "ws://127.0.0.1:" + std::to_string(server.port())});
  ASSERT_TRUE(c.StepUntil([] { return MainBoard::InMainBoard(); }));

  // The logout as the login module runs it when the host raises "User.Logout": the connection
  // takes the stack back to the start screen.
  Client& client = *c.client();
  client.Network->OnLogout();
  client.Player->LoginOut = true;
  c.StepFor(1);
  EXPECT_EQ(c.root().TopGroup(), StartBoard::Group);
  EXPECT_EQ(c.world().Find(kConnect), nullptr);
  EXPECT_EQ(server.Requests("User.Login").size(), 1u);

  c.world().Click(kBoard + "/BtnLogin");
  c.Step();
  EXPECT_TRUE(c.world().IsVisible(kConnect));
  ASSERT_TRUE(c.StepUntil([] { return MainBoard::InMainBoard(); }));
  EXPECT_EQ(server.Requests("User.Login").size(), 2u);
  EXPECT_EQ(c.world().TextOf(std::string(kStack) + "/Group/TopPanel(Clone)/Player/Name"), "Nan");
}

}  // namespace
}  // namespace xq::testing
