// The connect dialog and the disconnect dialog with its watcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/client/client.h"
#include "core/connection/connect_dialog.h"
#include "core/connection/disconnect_dialog.h"
#include "core/connection/disconnect_watcher.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "runtime/core/gameobject.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

constexpr const char* kConnect = "Canvas/ModMenu/Group/ConnectDialog(Clone)";
constexpr const char* kDisconnect = "Canvas/ModMenu/Group/DisconnectDialog(Clone)";

// The server holds back its login reply for 1.5 seconds. That gives the tests a span in which the
// client has started but is not logged in: they open the dialog inside it, or wait it out with
// LoggedIn() first.
class ConnectDialogTest : public ::testing::Test {
 protected:
  ConnectDialogTest() {
    test::ScriptRule login;
    login.result = JObject::Parse(R"({"token": "t", "id": 3, "name": "N", "nScore": 0,
                                      "rScore": 0})");
    login.delay = std::chrono::milliseconds(1500);
    // The rule has to be set before the client connects, or the login could be answered without
    // the delay.
    server.SetRule("User.Login", login);
    c.Start("ws://127.0.0.1:" + std::to_string(server.port()));
  }

  bool LoggedIn() {
    return c.StepUntil([&] { return c.connects() == 1; });
  }

  // The server is declared before the client, so it is up first and is destroyed last.
  test::ScriptedWsServer server{test::ScriptedWsServer::Options{}};
  ConnectionClient c{ConnectionClient::Options{}};
  int ran = 0;
};

TEST_F(ConnectDialogTest, LoggedInItRunsTheActionAndOpensNothing) {
  ASSERT_TRUE(LoggedIn());
  ConnectDialog::Show([&] { ++ran; });
  c.Step();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(c.world().Find(kConnect), nullptr);
}

TEST_F(ConnectDialogTest, ItClosesOnTheLoginAndThenRunsTheActionOnce) {
  ConnectDialog::Show([&] { ++ran; });
  c.Step();
  EXPECT_TRUE(c.world().IsVisible(kConnect));
  EXPECT_EQ(ran, 0);
  ASSERT_TRUE(LoggedIn());
  // One more frame after the login, so that the closed dialog has left the scene before it is
  // looked for.
  c.Step();
  EXPECT_EQ(c.world().Find(kConnect), nullptr);
  EXPECT_EQ(ran, 1);
}

TEST_F(ConnectDialogTest, CancelClosesItButTheActionStillRunsAfterTheLogin) {
  ConnectDialog::Show([&] { ++ran; });
  c.Step();
  c.world().Click(std::string(kConnect) + "/Layout/CacnelBtn");
  c.Step();
  EXPECT_EQ(c.world().Find(kConnect), nullptr);
  ASSERT_TRUE(LoggedIn());
  // Cancel takes away only the screen. The wait for the login lives on, and the action has run by
  // the time LoggedIn() returns.
  EXPECT_EQ(ran, 1);
}

// The watcher on a client without a game server: the test says when the link goes down and
// whether the player is logged in.
class DisconnectWatcherTest : public ::testing::Test {
 protected:
  DisconnectWatcherTest() {
    c.Start("");
    rt::GameObject::Create("Root")->AddComponent<DisconnectWatcher>();
    // The flag is static and outlives a test, so it is cleared here to keep one test's dialog from
    // bearing on the next.
    DisconnectDialog::hadShow = false;
  }

  // Plays a lost link. The login flag goes down before the event, so that a handler looking at it
  // finds the player logged out.
  void Disconnect() {
    c.network().IsLogin = false;
    NetworkModule::EvtDisconnect.Trigger();
  }
  bool Shown() { return c.world().IsVisible(kDisconnect); }

  ConnectionClient c{ConnectionClient::Options{}};
};

TEST_F(DisconnectWatcherTest, TwoDisconnectsStartOneWaitAndALoginWithinItPreventsTheDialog) {
  // The disconnects come at 0 and 5 s. At 10.1 s the first wait is over and the dialog is up; it
  // is closed and hadShow cleared by hand, so that a second wait ending at 15 s would show it
  // again. The look at 15.1 s finds nothing.
  Disconnect();
  c.world().Advance(5);
  Disconnect();
  c.world().Advance(5.1);
  EXPECT_TRUE(Shown());  // ten seconds after the first
  c.world().Click(std::string(kDisconnect) + "/CloseButton");
  c.Step();
  DisconnectDialog::hadShow = false;
  c.world().Advance(5);
  EXPECT_FALSE(Shown());  // the second disconnect started no wait of its own

  Disconnect();
  c.world().Advance(5);
  // Only the flag is raised, without a connect event, so the watcher has to look at it when the
  // wait ends.
  c.network().IsLogin = true;
  c.world().Advance(5.1);
  EXPECT_FALSE(Shown());
}

TEST_F(DisconnectWatcherTest, OnceClosedItIsNotShownAgainUntilALogin) {
  Disconnect();
  c.world().Advance(10.1);
  ASSERT_TRUE(Shown());
  c.world().Click(std::string(kDisconnect) + "/Buttons/BtnConfirm");
  c.Step();
  EXPECT_FALSE(Shown());

  // A full wait passes again, so it is the earlier closing and not the time that keeps the dialog
  // away.
  Disconnect();
  c.world().Advance(10.1);
  EXPECT_FALSE(Shown());

  // Stands in for the login in two ways: with no dialog open it allows the next showing, and
  // further down, with one open, it closes it.
  DisconnectDialog::HideByConnected();  // a login
  Disconnect();
  c.world().Advance(10.1);
  EXPECT_TRUE(Shown());
  DisconnectDialog::HideByConnected();  // the next login closes it
  c.Step();
  EXPECT_FALSE(Shown());
}

TEST_F(DisconnectWatcherTest, AfterALogoutItIsNeverShown) {
  c.client().Player->LoginOut = true;
  Disconnect();
  // Longer than the ten seconds after which the dialog would come, so the logout is what holds it
  // back.
  c.world().Advance(10.1);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace xq::testing
