// The client against the stand-in game server in this process: login, reconnect, refusal and
// the server's kill.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/native/native_module.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/connection/recording_server.h"
#include "tests/core/connection/test_feature.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kDialog = "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)";

// Runs the client against a RecordingServer, which keeps the requests it gets. Client and server
// each have a folder that lasts for the whole test, so a second StartClient() works on the folder
// of the first. The tests break the link with server.Restart() and look into server.Requests() by
// index to see what the client sent.
class LoginTest : public ::testing::Test {
 protected:
  // A client on the client folder, with the test feature after the real modules.
  std::unique_ptr<ConnectionClient> StartClient(const std::string& hostScript = "") {
    auto made = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = clientData.path().string(), .hostScript = hostScript});
    // Installed after the ConnectionClient is built and before Start(), which creates the client
    // from this list. Each client gets a new TestFeatureModel, and feature points to the latest.
    Client::InstallModuleAssembly([this](Client& c) {
      AddClientModules(c);
      c.AddModule(feature, std::make_unique<TestFeatureModel>());
    });
    made->Start(server.url());
    return made;
  }

  // The count runs on over the client's life, so the first login waits for 1 and the one after a
  // restart for 2.
  bool LoggedIn(ConnectionClient& c, int connects) {
    return c.StepUntil([&] { return c.connects() >= connects; });
  }

  std::string DialogText(ConnectionClient& c) {
    return c.world().TextOf(std::string(kDialog) + "/ContentText");
  }

  test::TempFolder serverData{"xq-server"};
  test::TempFolder clientData{"xq-client"};
  // Declared after the folders and so destroyed before them, while its data folder still exists.
  RecordingServer server{serverData.path()};
  TestFeatureModel* feature = nullptr;
};

TEST_F(LoginTest, FirstRunLogsInAsAVisitorAndTheNextRunIsTheSamePlayer) {
  int firstId = 0;
  {
    // The inner scope destroys this client before the next is started, since Client::Ins() gives a
    // single one; firstId is kept outside for the comparison.
    const auto c = StartClient();
    ASSERT_TRUE(LoggedIn(*c, 1));
    const std::vector<RecordingServer::Request> requests = server.Requests();
    // The login's own requests come first; the menu's open queries may follow at once.
    const std::vector<std::string> actions = server.Actions();
    ASSERT_GE(actions.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(actions.begin(), actions.begin() + 2),
                ElementsAre("User.Login", "User.MergeLocalItem"));
    const JObjectPtr data = requests[0].params["data"]->AsObject();
    EXPECT_EQ(data["type"]->AsString(), "visitor");
    // The device id goes out twice, in the login data and as udid, and both must be the one that
    // Native gives.
    EXPECT_EQ(data["deviceid"]->AsString(), c->client().Native->GetDeviceID());
    EXPECT_EQ(requests[0].params["udid"]->AsString(), c->client().Native->GetDeviceID());
    EXPECT_EQ(requests[0].params["version"]->AsInt(), NetworkModule::ProtocolVersion);
    EXPECT_EQ(requests[0].params["lang"]->AsString(), "en");

    // The feature's failing login query was answered before the login counted.
    ASSERT_FALSE(feature->vo->dispatched.empty());
    EXPECT_EQ(feature->vo->dispatched.front(), "Test.Login failed");
    // The open query may still be under way when the login counts, so its reply is waited for and
    // not expected at once.
    ASSERT_TRUE(c->StepUntil([&] { return feature->vo->dispatched.size() == 2; }));
    EXPECT_EQ(feature->vo->dispatched.back(), "Test.Open failed");
    // The value object had applied the reply before the query went on.
    EXPECT_THAT(feature->proxy->seenAtResume, ElementsAre("1 dispatched, 1 changes"));
    EXPECT_EQ(c->CountLogs("已登录到服务器"), 1);
    EXPECT_TRUE(c->network().IsLogin);
    EXPECT_TRUE(NetworkModule::FirstLogin2);

    const PlayerModule& player = *c->client().Player;
    firstId = player.ID;
    EXPECT_GT(firstId, 0);
    // The id is held in two places, the module and its Me record, and they must agree.
    EXPECT_EQ(player.Me.ID, firstId);
    EXPECT_FALSE(player.Me.Name.empty());
    EXPECT_EQ(player.Me.NScore, 0);
    EXPECT_TRUE(player.NewAccount);
    EXPECT_EQ(player.Today.TimeZone, 8);
  }
  // With the server restarted and the client made anew, the same id and a NewAccount of false show
  // that the player was found again and not created a second time.
  server.Restart();
  const auto again = StartClient();
  ASSERT_TRUE(LoggedIn(*again, 1));
  EXPECT_EQ(again->client().Player->ID, firstId);
  EXPECT_FALSE(again->client().Player->NewAccount);
}

TEST_F(LoginTest, WithoutAutomaticLoginTheFirstLoginIsOnlineWithoutLanguageOrVersion) {
  // The host's scripted answer to "init" turns automatic login off and brings no login data, so
  // the first request is User.Online instead of User.Login.
  const auto c = StartClient(
      R"({"answers": {"init": {"value": {"Config": {"CanAutoLogin": false}, "LoginData": null}}}})");
  ASSERT_TRUE(LoggedIn(*c, 1));
  const RecordingServer::Request online = server.Requests().at(0);
  EXPECT_EQ(online.action, "User.Online");
  std::vector<std::string> keys;
  for (const auto& [key, value] : online.params->AsObject()) keys.push_back(key);
  // The keys are compared in full and in order, so an added "lang" or "version" would fail here.
  EXPECT_THAT(keys, ElementsAre("pkgType", "udid", "tv", "timezone", "isNew"));
}

TEST_F(LoginTest, ADroppedLinkLogsInAgainWithTheTokenAndAForgedTokenIsRefused) {
  const auto c = StartClient();
  ASSERT_TRUE(LoggedIn(*c, 1));
  const int id = c->client().Player->ID;
  const std::string token = *c->network().Token;
  // The open query may still run after the login; it sees the flag down while it runs.
  ASSERT_TRUE(c->StepUntil([&] { return feature->proxy->finishedWhileOpen.size() == 2; }));
  // One entry for each of the feature's two queries, login and open: both saw the flag down, and
  // it is up only once they are through.
  EXPECT_THAT(feature->proxy->finishedWhileOpen, ElementsAre(false, false));
  EXPECT_TRUE(feature->proxy->IsQueryFinish);

  server.Restart();
  ASSERT_TRUE(LoggedIn(*c, 2));
  EXPECT_EQ(c->disconnects(), 1);
  // Entries 0 and 1 are User.Login and User.MergeLocalItem of the first login, so the reconnect is
  // looked for at 2.
  RecordingServer::Request reconnect = server.Requests().at(2);
  EXPECT_EQ(reconnect.action, "User.Reconnect");
  EXPECT_EQ(reconnect.params["id"]->AsInt(), id);
  EXPECT_EQ(reconnect.params["token"]->AsString(), token);
  // The flag was true after the first login of the run; a reconnect takes it down.
  EXPECT_FALSE(NetworkModule::FirstLogin2);
  ASSERT_TRUE(c->StepUntil([&] { return feature->proxy->finishedWhileOpen.size() == 4; }));
  // The list grows by two with each login. Four times false means that the reconnect lowered the
  // flag again before its queries ran, though it had been up in between.
  EXPECT_THAT(feature->proxy->finishedWhileOpen, ElementsAre(false, false, false, false));
  EXPECT_TRUE(feature->proxy->IsQueryFinish);

  // Neither the client's link nor the server (both log here) writes the credentials.
  for (const std::string& secret :
       {token, *c->network().Token, c->client().Native->GetDeviceID()}) {
    // The list holds the token of the first login, the one in use after the reconnect and the
    // device id, and no log line may contain any of them.
    EXPECT_EQ(c->CountLogs(secret), 0) << secret;
  }
  // Shows that the reconnect does appear in the log, without which the zero counts above would
  // prove nothing.
  EXPECT_GT(c->CountLogs("User.Reconnect"), 0);

  // The client sends this token in the reconnect that follows the restart. The refusal opens the
  // dialog, clears the token and leaves the count of connects at 2.
  c->network().Token = "forged";
  server.Restart();
  ASSERT_TRUE(c->StepUntil([&] { return c->world().Find(kDialog) != nullptr; }));
  EXPECT_THAT(DialogText(*c), StartsWith(LocalizedUtil::t("MOD_NETWORK_LOGIN_4") + ": "));
  // The title and ": " make up size + 2 characters, so a longer text means that a reason follows
  // them.
  EXPECT_GT(DialogText(*c).size(), LocalizedUtil::t("MOD_NETWORK_LOGIN_4").size() + 2);
  EXPECT_FALSE(c->network().IsLogin);
  EXPECT_FALSE(c->network().Token);
  EXPECT_EQ(c->connects(), 2);

  // The number of requests so far is the index of the next one, so at(before) is the first after
  // the restart. With the token gone, that is a full login and not a reconnect.
  const size_t before = server.Requests().size();
  server.Restart();
  ASSERT_TRUE(LoggedIn(*c, 3));
  EXPECT_EQ(server.Requests().at(before).action, "User.Login");
}

TEST_F(LoginTest, AKillShowsTheReasonAndOnlyTheConfirmLogsInAnew) {
  const auto c = StartClient();
  ASSERT_TRUE(LoggedIn(*c, 1));
  const std::string device = c->client().Native->GetDeviceID();

  // A second link logs in as the same visitor, with the client's own device id, which makes the
  // server kill the client's session.
  test::WsTestClient other(server.port());
  const JObjectPtr params = JObject::New();
  params->Add("pkgType", "desktop");
  params->Add("udid", device);
  const JObjectPtr data = JObject::New();
  data->Add("type", "visitor");
  data->Add("deviceid", device);
  params->Add("data", data);
  ASSERT_TRUE(other.Call("User.Login", params));

  ASSERT_TRUE(c->StepUntil([&] { return c->world().Find(kDialog) != nullptr; }));
  EXPECT_EQ(DialogText(*c), "您的账号已在别处登录");
  const size_t logins = server.Requests().size();
  // Gives a login attempt real time to reach the server before the counts are compared.
  c->StepFor(2.5);
  EXPECT_EQ(server.Requests().size(), logins);  // no attempt of its own
  EXPECT_FALSE(c->network().Token);

  c->world().Click(std::string(kDialog) + "/Buttons/ConfirmSlot/BtnConfirm");
  ASSERT_TRUE(LoggedIn(*c, 2));
  // The count taken before the click is the index of the first request after it. The kill took the
  // token away, so this is User.Login and not User.Reconnect.
  EXPECT_EQ(server.Requests().at(logins).action, "User.Login");
}

}  // namespace
}  // namespace xq::testing
