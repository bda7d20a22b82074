// Deliveries of paid orders collected later: on the host's payment event and each time the
// main menu is shown, against the stand-in game server in this process.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "host/desktop_host.h"
#include "server/game_server.h"
#include "server/net/services.h"
#include "table/menu/menu_services.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

// The fixture starts a server whose answer depends on `delivered_`, then logs a client in against
// it. The test triggers one collection through the menu hook and one through the host's payment
// event, counting the requests that reached the server to tell them apart. An empty answer must
// leave the tip view silent, while a paying one must bring both the tip and the coins.
constexpr const char* kTipView = "TipCanvas/ModTip/CommonTip(Clone)";

class PayResultsTest : public ::testing::Test {
 protected:
  PayResultsTest() {
    c_ = ConnectionClient::LoggedIn(server_.url());
    c_->StepFor(0.3);
  }

  size_t Asked() const { return server_.Requests("COrder.GetPayOrderResult").size(); }
  bool Tipped() {
    return c_->world().Dump(kTipView).find(LocalizedUtil::t("OrderReSend")) != std::string::npos;
  }

  test::TempFolder serverData_{"xq-server"};
  // Declared before `server_`, whose handler reads it, and atomic so the test can flip it while
  // the server is running.
  std::atomic<bool> delivered_{false};
  // Answers one delivery of 999 coins while `delivered_` is set, else nothing.
  SeededServer server_{
      serverData_.path(), {"COrder.GetPayOrderResult"}, [this](server::GameServer& s) {
        s.Services().Service("COrder").Add("GetPayOrderResult", [this](const server::Call& call) {
          const JObjectPtr result = JObject::New();
          const JArrayPtr rewards = JArray::New();
          if (delivered_) {
            const JObjectPtr coins = JObject::New();
            coins->Add("id", 10);
            coins->Add("amount", 999);
            rewards->Add(coins);
          }
          result->Add("rewards", rewards);
          call.reply.Result(result);
        });
      }};
  std::unique_ptr<ConnectionClient> c_;
};

TEST_F(PayResultsTest, AMissedDeliveryIsCollectedWithATipOnlyWhenSomethingCame) {
  // Login may already have asked, so later counts are compared with this baseline and not with
  // zero.
  const size_t before = Asked();
  MenuServices::Installed().updatePayResults();
  ASSERT_TRUE(c_->StepUntil([&] { return Asked() > before; }));
  // The wait above ends when the request reaches the server. These extra steps give the empty
  // answer time to arrive, or the missing tip would prove nothing.
  c_->StepFor(0.3);
  EXPECT_FALSE(Tipped());

  delivered_ = true;
  c_->host().RaiseEvent("IAP.Result", "{}");
  // The menu's ask already accounts for one: with a baseline of 1, the first wait ends at 2 and
  // this one at 3.
  ASSERT_TRUE(c_->StepUntil([&] { return Asked() > before + 1; }));
  ASSERT_TRUE(c_->StepUntil([&] { return Tipped(); }));
  EXPECT_EQ((*c_->client().Bag)[10]->Amount, 999);
}

}  // namespace
}  // namespace xq::testing
