/*
 * Fills the service slots of the table, the menu and the result dialog with functions that reach
 * the shop, flash sale, payment and praise code. The client and its models are looked up when a
 * slot is called, so installing needs no client yet. Without a client, an offer is empty, the sale
 * can't show and a query fails.
 */
#include "app/shop_links.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/client/client.h"
#include "core/player/item_type.h"
#include "runtime/core/task.h"
#include "shop/activities/flash_sales_dialog.h"
#include "shop/activities/flash_sales_model.h"
#include "shop/activities/request_praise_dialog.h"
#include "shop/payment/iap_module.h"
#include "shop/store/shop_module.h"
#include "table/game/table_services.h"
#include "table/menu/menu_services.h"
#include "table/online/game_over_links.h"

namespace xq {
namespace {

// Null without a client or while it has no such model, so callers test the result before use.
FlashSalesModel* FlashSales() {
  Client* client = Client::Ins();
  return client ? client->FlashSales : nullptr;
}

// Resumes `done` with the query's success; a reply the model could not read counts as failed.
rt::Task<> QueryFlashSale(FlashSalesModel& model, std::function<void(bool)> done) {
  bool ok = false;
  try {
    ok = (co_await model.proxy().OnQuery()).Success();
  } catch (const std::exception&) {
    ok = false;
  }
  // Called once and outside the try, so an exception thrown by the callback itself is not taken
  // for a failed query and does not call it twice.
  done(ok);
}

// A won game asks whether the menu is to offer its sale; the reply sets the mark.
rt::Task<> AskFlashSaleAfterWin(FlashSalesModel& model) {
  try {
    // The model is held by reference across this wait, so it must outlive the task.
    co_await model.proxy().OnShow();
  } catch (const std::exception&) {
    // An unreadable reply leaves the offer as it was.
  }
}

}  // namespace

void InstallShopLinks() {
  TableServices::OfferOf = [](int itemType) -> std::optional<PropOffer> {
    const Client* client = Client::Ins();
    const ShopItemDataPtr entry = client && client->Shop
                                      ? client->Shop->GetPropByType(static_cast<ItemType>(itemType))
                                      : nullptr;
    if (!entry) return std::nullopt;
    // An entry without an Item gives ID 0. The purchase function keeps the entry, so it buys the
    // one whose price was read here.
    return PropOffer{entry->Item ? entry->Item->ID : 0, entry->CurrencyAmount,
                     [entry](std::function<void(bool)> done) { entry->Buy(std::move(done)); }};
  };
  MenuServices& menu = MenuServices::Installed();
  menu.flashSaleCanShow = [] {
    const FlashSalesModel* model = FlashSales();
    // The cast is unchecked and relies on this model keeping a FlashSalesVo in Vo.
    return model && model->Vo && static_cast<const FlashSalesVo&>(*model->Vo).canShow;
  };
  menu.flashSaleQuery = [](std::function<void(bool ok)> done) {
    FlashSalesModel* model = FlashSales();
    // Answers before returning, so callers must be ready for the callback to run inside their own
    // call.
    if (!model) return done(false);
    rt::Spawn(QueryFlashSale(*model, std::move(done)), Client::Ins());
  };
  menu.showFlashSale = [] { FlashSalesDialog::Show(); };
  menu.updatePayResults = [] { IAPModule::UpdateResults(nullptr, true); };
  GameOverServices::FlashSaleOnShow = [] {
    if (FlashSalesModel* model = FlashSales())
      rt::Spawn(AskFlashSaleAfterWin(*model), Client::Ins());
  };
  GameOverServices::PraiseSetWinCount = [](bool won) { RequestPraiseDialog::SetWinCount(won); };
  GameOverServices::PraiseShow = [] { RequestPraiseDialog::Show(); };
}

}  // namespace xq
