// A rewarded video that needs the game server, watched while the link is down: the reward
// waits for the connect dialog's login against the stand-in server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/client/client.h"
#include "core/client/services.h"
#include "core/connection/network_module.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_module.h"
#include "core/player/item_type.h"
#include "platform/ads/ad_service.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/connection/recording_server.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

constexpr const char* kConnect = "Canvas/GameArea/SafeArea/ModMenu/Group/ConnectDialog(Clone)";

TEST(RewardAfterConnect, TheConnectDialogLogsInAfterTheVideoAndOnlyThenTheRewardIsAsked) {
  const test::TempFolder serverData("xq-server");
  RecordingServer server(serverData.path());
  server.server().Stop();  // the port stays known; nothing listens on it
  ConnectionClient c{ConnectionClient::Options{}};
  c.Start(server.url());
  ASSERT_FALSE(c.network().IsLogin);

  int granted = 0;
  bool loggedInAtReward = false;
  std::optional<int64_t> total;
  Services::Ad<AdService>()->ShowVideo(true, [&] {
    ++granted;
    loggedInAtReward = c.network().IsLogin;
    const JObjectPtr param = JObject::New();
    param->Add("amount", 700);
    c.network().Req("User.GetAdCoinReward", param, false, [&](const RPCResp& resp) {
      if (!resp.Success()) return;
      c.client().Item->SetAmount(resp.Ret->AsObject());
      total = resp.Ret["amount"]->AsLong();
    });
  });
  // The host's video finishes after 2 s; then the dialog opens and waits for the link.
  c.StepFor(2.5);
  EXPECT_TRUE(c.world().IsVisible(kConnect));
  EXPECT_EQ(granted, 0);

  server.Restart();
  ASSERT_TRUE(c.StepUntil([&] { return total.has_value(); }));
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(loggedInAtReward);
  EXPECT_EQ(c.world().Find(kConnect), nullptr);
  const auto logins = server.Actions();
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(logins.front(), "User.Login");
  // The wallet shows the balance the server answered, the reward included.
  EXPECT_GE(*total, 700);
  EXPECT_EQ(c.client().Bag->AcquireItemInfo(ItemType::Coin)->Amount, *total);
}

}  // namespace
}  // namespace xq::testing
