// The main menu's flash sale on its return to the top, over a client logged in to a scripted
// game server whose query replies the test sets.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "framework/json/jobject.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "shop/activities/flash_sales_dialog.h"
#include "shop/activities/flash_sales_model.h"
#include "table/menu/main_board.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

constexpr const char* kWaitTip = "Canvas/GameArea/SafeArea/WaitTip";

class MenuFlashSale : public ::testing::Test {
 protected:
  MenuFlashSale() : c{ConnectionClient::Options{.data = "", .hostScript = ""}} {
    test::ScriptRule login;
    login.result = JObject::Parse(R"({"token": "t", "id": 3, "name": "Lin", "nScore": 0,
        "rScore": 0, "newAccount": false, "bag": {"10": {"id": 10, "amount": 150}}})");
    server.SetRule("User.Login", login);
  }
  ~MenuFlashSale() override { InstallClientAssembly(); }

  void OpenMenu() {
    c.Start("ws://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
    MainBoard::Show();
    c.Step(3);
    Idle();
    ASSERT_NE(MainBoard::Group, nullptr);
  }
  // Steps until no blocking request's busy cover is up.
  void Idle() {
    c.StepUntil([&] { return !c.world().IsVisible(kWaitTip); }, 10);
  }
  size_t Queries() const { return server.Requests("FlashSales.Query").size(); }
  FlashSalesVo& Sale() { return c.client().FlashSales->vo(); }

  // The menu goes under another screen and comes back to the top.
  void ReturnToMenu() {
    ZUI::ModMenu::Ins->Cover({"UI/AlphaBG"}, false);
    c.Step();
    ZUI::ModMenu::Ins->BackTo(MainBoard::Group, true);
    c.Step();
  }

  test::ScriptedWsServer server{
      test::ScriptedWsServer::Options{.port = 0, .tls = {}, .lifetime = std::chrono::minutes(5)}};
  ConnectionClient c;
};

TEST_F(MenuFlashSale, TheReturnQueriesAnOfferedSaleAndOpensItOnlyWhileTheOfferStands) {
  OpenMenu();
  struct Case {
    const char* name;
    bool offered;
    std::optional<std::string> reply;  // none: the query is refused
    bool opens;
  } cases[] = {
      {"nothing on offer", false, R"({"lastShowTime":1,"lastBuyTime":0,"currentProb":10})", false},
      {"still on sale", true,
       R"({"lastShowTime":1,"lastBuyTime":0,"currentProb":10,"skins":[1,2,3]})", true},
      {"ended on the server", true, R"({"lastShowTime":1,"lastBuyTime":0,"currentProb":10})",
       false},
      {"a refused query", true, std::nullopt, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::ScriptRule query;
    if (k.reply)
      query.result = JObject::Parse(*k.reply);
    else
      query.error = "查询失败";
    server.SetRule("FlashSales.Query", query);
    Sale().canShow = k.offered;
    const size_t before = Queries();
    ReturnToMenu();
    if (k.offered) {
      ASSERT_TRUE(c.StepUntil([&] { return Queries() > before; }, 10));
    }
    Idle();
    c.Step(3);
    EXPECT_EQ(Queries() - before, k.offered ? 1u : 0u);
    EXPECT_EQ(FlashSalesDialog::Ins != nullptr, k.opens);
    if (!FlashSalesDialog::Ins) continue;
    // The close ends the sale on the server, and the menu, back on top with the offer not yet
    // cleared, queries once more.
    test::ScriptRule ended;
    ended.result = JObject::Parse(R"({"lastShowTime":1,"lastBuyTime":0,"currentProb":10})");
    server.SetRule("FlashSales.Query", ended);
    const size_t closedAt = Queries();
    c.world().Click(FlashSalesDialog::Ins->gameObject()->path() + "/Placeholder/CloseButton");
    ASSERT_TRUE(c.StepUntil([&] { return !Sale().canShow && Queries() > closedAt; }, 10));
    Idle();
    c.Step(3);
    EXPECT_EQ(FlashSalesDialog::Ins, nullptr);
  }
}

}  // namespace
}  // namespace xq::testing
