// The flash sale end to end: the client's model and dialog against the stand-in game server in
// this process, whose chance of a sale is fixed at 100 percent.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/task.h"
#include "server/game_server.h"
#include "server/net/services.h"
#include "shop/activities/flash_sales_dialog.h"
#include "shop/activities/flash_sales_model.h"
#include "table/menu/menu_services.h"
#include "table/online/game_over_links.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

// Plays the client against a server in the same process, with the sale chance at 100 so that
// asking for a sale does not depend on luck. Requests go out through the model's proxy or the
// installed menu services, and their replies change the view state while the client is being
// stepped, so tests wait with Await or StepUntil. The fixture installs the modules, starts the
// client, waits for its connection and lets the query that follows the login finish. Each test
// therefore begins with one query already counted and no sale on offer.
server::ServerSettings AlwaysOnSale() {
  server::ServerSettings settings;
  settings.flashSaleChance = 100;
  return settings;
}

class FlashSalesTest : public ::testing::Test {
 protected:
  FlashSalesTest() {
    c_ =
        std::make_unique<ConnectionClient>(ConnectionClient::Options{.data = "", .hostScript = ""});
    Client::InstallModuleAssembly(AddClientModules);
    c_->Start(server_.url());
    EXPECT_TRUE(c_->StepUntil([&] { return c_->connects() >= 1; })) << "no login";
    // The open query after the login.
    c_->StepFor(0.3);
  }

  FlashSalesModel& model() { return *c_->client().FlashSales; }
  FlashSalesVo& vo() { return model().vo(); }

  // Runs the request to its reply; whether the task ended without a fault.
  bool Await(rt::Task<RPCResp> request) {
    std::optional<bool> ended;
    // The task and the result go in as parameters, which are kept in the coroutine's frame.
    // Captures would live in the lambda object, which is gone once this statement ends while the
    // coroutine may still be suspended.
    rt::Spawn(
        [](rt::Task<RPCResp> task, std::optional<bool>& out) -> rt::Task<> {
          try {
            co_await std::move(task);
            out = true;
          } catch (const std::exception&) {
            out = false;
          }
        }(std::move(request), ended),
        &c_->client());
    EXPECT_TRUE(c_->StepUntil([&] { return ended.has_value(); }));
    // True means only that the task ended without an exception. A reply in which the server
    // refuses the request also counts as true, so tests check the state for the outcome.
    return ended.value_or(false);
  }

  // The assertion leaves only this helper and not the calling test. The button is found by its
  // path below the open dialog, so the dialog must have been created, which takes a frame after
  // showFlashSale.
  void CloseDialog() {
    ASSERT_NE(FlashSalesDialog::Ins, nullptr);
    c_->world().Click(FlashSalesDialog::Ins->gameObject()->path() + "/Placeholder/CloseButton");
  }

  size_t Asked(const std::string& action) const { return server_.Requests(action).size(); }

  // The order of these members matters. The folder and the flag must exist before the server that
  // uses them, and the client comes last so that it is destroyed first, while its server is still
  // there.
  test::TempFolder serverData_{"xq-server"};
  std::atomic<bool> failClose_{false};
  SeededServer server_{serverData_.path(),
                       {"FlashSales.Close", "FlashSales.Query", "FlashSales.Show"},
                       [this](server::GameServer& s) {
                         server::HandlerTable& sales = s.Services().Service("FlashSales");
                         // The original handler is copied before Add puts the wrapper in its
                         // place. With the flag set, the wrapper answers with an error and the
                         // original never runs, so the sale stays open on the server.
                         server::Handler close = sales.Find("Close")->handler;
                         sales.Add("Close", [this, close](const server::Call& call) {
                           if (failClose_) return call.reply.Error("关闭失败");
                           close(call);
                         });
                       },
                       AlwaysOnSale()};
  std::unique_ptr<ConnectionClient> c_;
};

TEST_F(FlashSalesTest, TheShownSaleIsKeptOnceAndAQueryWithoutSkinsEndsIt) {
  EXPECT_FALSE(vo().canShow);
  // This one query is the client's own, sent after the login.
  EXPECT_EQ(Asked("FlashSales.Query"), 1u);
  EXPECT_EQ(model().config().FreeAdTimes, 2);
  EXPECT_EQ(model().config().SkinCount, 3);

  ASSERT_TRUE(Await(model().proxy().OnShow()));
  EXPECT_TRUE(vo().canShow);
  ASSERT_EQ(vo().Skins.size(), 3u);
  // The id is remembered to show that later queries bring back the same sale, neither drawn anew
  // nor appended: there are still 3 skins and the first is unchanged.
  const int first = vo().Skins[0].Data->ID;
  ASSERT_TRUE(Await(model().proxy().OnQuery()));
  ASSERT_TRUE(Await(model().proxy().OnQuery()));
  ASSERT_EQ(vo().Skins.size(), 3u);
  EXPECT_EQ(vo().Skins[0].Data->ID, first);
  EXPECT_EQ(vo().Skins[0].Amount, 0);

  ASSERT_TRUE(Await(model().proxy().OnClose()));
  EXPECT_TRUE(vo().canShow);  // only the dialog's close clears it
  ASSERT_TRUE(Await(model().proxy().OnQuery()));
  EXPECT_FALSE(vo().canShow);
  EXPECT_TRUE(vo().Skins.empty());
}

// The result dialog's ask runs behind its buttons: no busy cover, unlike the menu's query.
TEST_F(FlashSalesTest, AWonGamesAskGoesWithoutTheBusyCoverAndOffersTheSale) {
  ASSERT_NE(WaitTip::Ins, nullptr);
  const auto covered = [] { return WaitTip::Ins->gameObject()->activeSelf(); };
  std::optional<bool> queried;
  MenuServices::Installed().flashSaleQuery([&](bool ok) { queried = ok; });
  EXPECT_TRUE(covered());
  // The wait is for the callback and for the cover to go. If the cover were still up, the check
  // after the next request could not tell which request had raised it.
  ASSERT_TRUE(c_->StepUntil([&] { return queried.has_value() && !covered(); }));

  GameOverServices::FlashSaleOnShow();
  EXPECT_FALSE(covered());
  ASSERT_TRUE(c_->StepUntil([&] { return vo().canShow; }));
  EXPECT_EQ(Asked("FlashSales.Show"), 1u);
  EXPECT_EQ(vo().Skins.size(), 3u);
}

TEST_F(FlashSalesTest, ClosingTheDialogEndsTheOfferOnceTheReplyIsInAlsoAFailedOne) {
  ASSERT_TRUE(Await(model().proxy().OnShow()));
  failClose_ = true;
  MenuServices::Installed().showFlashSale();
  c_->Step();
  CloseDialog();
  // The click has only sent the request. The offer stays until its reply has been handled, which
  // needs further steps.
  EXPECT_TRUE(vo().canShow);
  // The reply is an error here, and the client still ends the offer on its side.
  ASSERT_TRUE(c_->StepUntil([&] { return !vo().canShow; }));
  EXPECT_EQ(Asked("FlashSales.Close"), 1u);

  // The server kept the sale: the menu's query offers it again and opens the dialog.
  failClose_ = false;
  std::optional<bool> queried;
  MenuServices::Installed().flashSaleQuery([&](bool ok) { queried = ok; });
  ASSERT_TRUE(c_->StepUntil([&] { return queried.has_value(); }));
  EXPECT_TRUE(*queried);
  EXPECT_TRUE(MenuServices::Installed().flashSaleCanShow());
  MenuServices::Installed().showFlashSale();
  c_->Step();
  CloseDialog();
  ASSERT_TRUE(c_->StepUntil([&] { return !vo().canShow; }));
  EXPECT_EQ(Asked("FlashSales.Close"), 2u);
  // This time the close reached the original handler, so a new query finds no sale, unlike after
  // the failed close.
  ASSERT_TRUE(Await(model().proxy().OnQuery()));
  EXPECT_FALSE(vo().canShow);
}

TEST_F(FlashSalesTest, TheFreeClaimFillsTheBagOnceAndRaisesItsEvent) {
  ASSERT_TRUE(Await(model().proxy().OnShow()));
  // This is a copy, because the view state may change with the claim while the ids are still
  // needed for the bag checks.
  const std::vector<ItemInfo> skins = vo().Skins;
  int events = 0;
  const ListenerHandle listening = EventManager::FlashSales_GetAdReward.Register(
      [&](const ClientEvent&, const EventArgs&) { ++events; });
  ASSERT_TRUE(Await(model().proxy().OnGetAdReward()));
  EXPECT_EQ(events, 1);
  for (const ItemInfo& skin : skins) {
    const ItemInfoPtr held = (*c_->client().Bag)[skin.Data->ID];
    ASSERT_TRUE(held) << skin.Data->ID;
    EXPECT_EQ(held->Amount, 1);
  }
  ASSERT_TRUE(Await(model().proxy().OnGetAdReward()));  // refused: the reply is a failure
  EXPECT_EQ(events, 1);
  // The listener refers to a local counter, and the event outlives this test, so it has to be
  // removed before the counter goes.
  EventManager::FlashSales_GetAdReward.Remove(listening);
}

}  // namespace
}  // namespace xq::testing
