// The menu scene's root module as the program boots it: the update check and its three-hour
// rule, a patch waiting for the main menu, and Back on the last group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/menu/menu_links.h"
#include "core/menu/mod_menu.h"
#include "core/menu/start_board.h"
#include "core/native/native_module.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "table/menu/main_board.h"
#include "tests/core/menu/menu_client.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Notes what the root module asks; answers nothing, as the update manager does with updating off.
class FakeUpdater final : public ModMenu::Updater {
 public:
  struct Check {
    std::string url;
    JObjectPtr query;
    IUpdateListener* listener;
  };
  std::vector<std::pair<int32_t, bool>> inits;
  std::vector<Check> checks;
  int mainUpdates = 0, patchUpdates = 0;

  void Init(int32_t versionCode, bool enable) override { inits.emplace_back(versionCode, enable); }
  void CheckUpdate(const std::string& url, JObjectPtr query, IUpdateListener* listener) override {
    checks.push_back({url, std::move(query), listener});
  }
  void GoToMainUpdate() override { ++mainUpdates; }
  void GotoPatchUpdate() override { ++patchUpdates; }
};

// A scripted game server that lets the client in.
struct LoginServer {
  LoginServer() {
    test::ScriptRule login;
    login.result = JObject::Parse(R"({"token": "t", "id": 3, "name": "N", "nScore": 0,
                                      "rScore": 0, "location": "北京"})");
    ws.SetRule("User.Login", login);
  }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(ws.port()); }

  test::ScriptedWsServer ws{test::ScriptedWsServer::Options{}};
};

class RootModuleTest : public ::testing::Test {
 protected:
  RootModuleTest() { ModMenu::InstallUpdater(&updater); }
  ~RootModuleTest() override { ModMenu::InstallUpdater(nullptr); }

  FakeUpdater updater;
};

TEST_F(RootModuleTest, TheBootAsksForOneUpdateCheckWithUpdatingOffAndNothingFollows) {
  MenuClient c({});
  ASSERT_TRUE(c.Booted());
  c.StepFor(0.3);
  const ClientConfig& config = *c.client()->Config;
  EXPECT_THAT(updater.inits, ElementsAre(Pair(config.VersionCode, false)));
  ASSERT_EQ(updater.checks.size(), 1u);
  EXPECT_EQ(updater.checks[0].url, config.CheckUpdateURL.value_or(""));
  EXPECT_EQ(updater.checks[0].listener, &c.root());
  const JObjectPtr& query = updater.checks[0].query;
  EXPECT_EQ(query["appId"]->AsString(), config.ZGameAppID);
  EXPECT_EQ(query["pkgType"]->AsString(), c.client()->Native->GetPkgType());
  EXPECT_EQ(query["udid"]->AsString(), c.client()->Native->GetDeviceID());
  EXPECT_EQ(ModMenu::passUpdateTime, 0);
  EXPECT_EQ(updater.mainUpdates + updater.patchUpdates, 0);
}

TEST_F(RootModuleTest, AReturnFromTheBackgroundChecksOnlyWhenAPassedCheckIsOlderThanThreeHours) {
  MenuClient c({});
  ASSERT_TRUE(c.Booted());
  struct Case {
    int64_t passedAgo;  // seconds; -1: no check has passed
    bool asks;
  };
  for (const Case& test :
       {Case{-1, false}, Case{60, false}, Case{ModMenu::kUpdateCheckInterval, false},
        Case{ModMenu::kUpdateCheckInterval + 1, true}}) {
    SCOPED_TRACE(test.passedAgo);
    ModMenu::passUpdateTime = test.passedAgo < 0 ? 0 : rt::Clock::UnixSeconds() - test.passedAgo;
    const size_t before = updater.checks.size();
    c.world().Pause();
    c.Step();
    c.world().Resume();
    c.Step();
    EXPECT_EQ(updater.checks.size(), before + (test.asks ? 1 : 0));
  }
}

TEST_F(RootModuleTest, APatchFoundAwayFromTheMainMenuRestartsWhenTheMainMenuIsNextResumed) {
  LoginServer server;
  MenuClient c({.serverUrl = server.url()});
  ASSERT_TRUE(c.StepUntil([] { return MainBoard::InMainBoard(); }));
  const Client* first = c.client();
  ModMenu& root = c.root();
  root.Overlay({"UI/AlphaBGBlock"}, {});  // a screen over the main menu

  root.OnFindPatchUpdate("patch 2", 1.5f);
  EXPECT_EQ(updater.patchUpdates, 1);
  EXPECT_EQ(c.CountLogs("Find patch: patch 2, 1.5"), 1);
  root.OnPassUpdate();
  EXPECT_EQ(root.hasPatch, 2);
  EXPECT_NE(ModMenu::passUpdateTime, 0);
  c.StepFor(0.2);
  EXPECT_EQ(c.client(), first);
  EXPECT_EQ(c.CountLogs("RestartGame: destroying"), 0);

  root.Back(true);
  c.Step();
  EXPECT_GT(c.CountLogs("RestartGame: destroying"), 0);
  ASSERT_TRUE(c.Booted());  // the new menu scene's client
  EXPECT_EQ(c.root().hasPatch, 0);
}

// An older version's account waiting to be merged: the start asks; yes goes on to the login
// that carries the merge, and no remembers the refusal.
TEST_F(RootModuleTest, AnOldAccountToMergeIsOfferedAtTheStart) {
  for (const char* button : {"BtnConfirm", "BtnCancel"}) {
    SCOPED_TRACE(button);
    LoginServer server;
    MenuClient c({.serverUrl = server.url()});
    // The client's links are installed with it; the old account is this test's.
    struct Restore {
      std::function<bool()> saved = MenuLinks::Installed().needMergeAccount;
      ~Restore() { MenuLinks::Installed().needMergeAccount = saved; }
    } restore;
    MenuLinks::Installed().needMergeAccount = [] { return true; };
    ASSERT_TRUE(c.Booted());
    rt::GameObject* stack = c.world().Find("Canvas/GameArea/SafeArea/ModMenu");
    ASSERT_TRUE(c.StepUntil([&] {
      return c.world()
                 .Dump("Canvas/GameArea/SafeArea/ModMenu")
                 .find(LocalizedUtil::t("confirm_merge")) != std::string::npos;
    }));
    ASSERT_TRUE(c.StepUntil([&] { return !server.ws.Requests("User.Login").empty(); }));
    const size_t logins = server.ws.Requests("User.Login").size();
    rt::RectTransform* pressed = stack->transform().FindDeep(button);
    ASSERT_NE(pressed, nullptr);
    c.world().ClickRaw(pressed->gameObject());
    const bool confirmed = std::string(button) == "BtnConfirm";
    c.StepFor(0.3);
    EXPECT_EQ(
        c.world().Dump("Canvas/GameArea/SafeArea/ModMenu").find(LocalizedUtil::t("confirm_merge")),
        std::string::npos);
    // A refusal is not asked again; the merge itself rides on the login (the import's tests).
    EXPECT_EQ(PlayerPrefsAES::GetBool("OldAccountImport", false), !confirmed);
    if (!confirmed) {
      EXPECT_EQ(server.ws.Requests("User.Login").size(), logins);
    }
  }
}

TEST_F(RootModuleTest, BackWithOnlyTheRootGroupLogsAndClosesNothing) {
  MenuClient c({});
  ASSERT_TRUE(c.Booted());
  ModMenu& root = c.root();
  root.Back(true);  // the connect dialog over the start screen
  ASSERT_EQ(root.TopGroup(), StartBoard::Group);
  const int before = c.CountLogs("没有任何界面可以回退");
  root.Back(true);
  EXPECT_EQ(c.CountLogs("没有任何界面可以回退"), before + 1);
  EXPECT_EQ(root.TopGroup(), StartBoard::Group);
  EXPECT_EQ(root.Pages().size(), 1u);
}

}  // namespace
}  // namespace xq::testing
