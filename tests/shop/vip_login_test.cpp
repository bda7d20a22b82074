// The VIP and first-payment state as the client reads it from the login reply of the stand-in
// game server in this process, after a claim of the day's VIP through the real link.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "framework/json/jobject.h"
#include "shop/payment/first_pay_model.h"
#include "shop/payment/vip_model.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

constexpr int64_t kStart = 1'800'000'000;
constexpr int64_t kClaimSeconds = 90000;

server::ServerSettings ClaimSettings() {
  server::ServerSettings settings;
  settings.vipClaimSeconds = kClaimSeconds;
  return settings;
}

class VipLoginTest : public ::testing::Test {
 protected:
  // A client on the one data folder (so the one player), logged in at `kStart` device time.
  std::unique_ptr<ConnectionClient> LogIn() {
    auto c = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = clientData_.path().string(), .hostScript = ""});
    c->world().SetUnixTime(kStart);
    Client::InstallModuleAssembly(AddClientModules);
    c->Start(server_.url());
    EXPECT_TRUE(c->StepUntil([&] { return c->connects() >= 1; })) << "no login";
    return c;
  }

  // The error of a claim of the day's VIP; empty when granted.
  static std::string Claim(ConnectionClient& c) {
    std::optional<std::string> error;
    const JObjectPtr params = JObject::New();
    params->Add("id", 1);
    c.network().Req(VipConst::GetReward, params, false,
                    [&](const RPCResp& resp) { error = resp.Error.value_or(""); });
    EXPECT_TRUE(c.StepUntil([&] { return error.has_value(); })) << "no answer";
    return error.value_or("<no answer>");
  }

  test::TempFolder serverData_{"xq-server"};
  test::TempFolder clientData_{"xq-client"};
  SeededServer server_{serverData_.path(), {}, nullptr, ClaimSettings()};
};

TEST_F(VipLoginTest, AClaimedDayOfVipReachesTheNextLoginAndRunsDownOnTheDeviceClock) {
  {
    const std::unique_ptr<ConnectionClient> first = LogIn();
    EXPECT_FALSE(first->client().VIP->IsVip());
    EXPECT_TRUE(first->client().FirstPay->CanShow()) << "no payment counted yet";
    EXPECT_EQ(Claim(*first), "");
    EXPECT_NE(Claim(*first), "") << "a second claim on the same UTC+8 day";
  }
  const std::unique_ptr<ConnectionClient> again = LogIn();
  const VipModel& vip = *again->client().VIP;
  EXPECT_TRUE(vip.IsVip());
  EXPECT_GT(vip.GetCurTime(), kClaimSeconds - 60);
  EXPECT_LE(vip.GetCurTime(), kClaimSeconds);
  EXPECT_EQ(vip.RemainDayTime(), "1");
  again->world().SetUnixTime(kStart + 3601);
  EXPECT_EQ(vip.RemainDayTime(), "0");
  EXPECT_TRUE(vip.IsVip());
  EXPECT_TRUE(again->client().FirstPay->CanShow());
}

}  // namespace
}  // namespace xq::testing
