/*
 * Keeps the current flash sale in step with the server. The proxy sends the requests, DispatchReq
 * hands a reply to the handler for its action, and the handler copies the offer into the Vo's
 * fields. A claimed reward also sets a flag that OnDataChangeEvent turns into an event. The model
 * creates the three parts and withdraws the offer itself once a close request has been answered.
 */
#include "shop/activities/flash_sales_model.h"

#include <cmath>
#include <memory>
#include <utility>

#include "core/client/event_manager.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/tabledb/json_lite_db.h"
#include "shop/payment/reward_totals.h"

namespace xq {
namespace {

// One offered skin per element, in order; an element that is not a number throws.
std::vector<ItemInfo> SkinsOf(const JTokenPtr& list) {
  std::vector<ItemInfo> skins;
  for (const JTokenPtr& id : *list->AsArray()) skins.emplace_back(id->AsInt(), 0, 0);
  return skins;
}

}  // namespace

void FlashSalesVo::DispatchReq(const std::string& action, const RPCResp& resp) {
  // Cleared for each reply, so a query after a claimed reward does not fire the reward event
  // again. A Close reply matches no branch and does nothing more.
  rewarded_ = false;
  if (action == FlashSalesConst::Query) OnQuery(resp);
  if (action == FlashSalesConst::Show) OnShow(resp);
  if (action == FlashSalesConst::GetAdReward) OnGetAdReward(resp);
}

void FlashSalesVo::OnQuery(const RPCResp& resp) {
  if (!resp.Success()) return;
  const int64_t lastShow = resp.Ret["lastShowTime"]->AsLong();
  const int64_t lastBuy = resp.Ret["lastBuyTime"]->AsLong();
  const int prob = resp.Ret["currentProb"]->AsInt();
  const JTokenPtr list = resp.Ret["skins"];
  // This reply has no flag of its own: a "skins" array, even an empty one, means a sale is on, and
  // anything else means none and empties the list.
  std::vector<ItemInfo> skins = list->IsArray() ? SkinsOf(list) : std::vector<ItemInfo>{};
  LastShowTime = lastShow;
  LastBuyTime = lastBuy;
  CurrentProb = prob;
  canShow = list->IsArray();
  Skins = std::move(skins);
}

void FlashSalesVo::OnShow(const RPCResp& resp) {
  if (!resp.Success()) return;
  const bool offered = resp.Ret["canShow"]->AsBool();
  const int prob = resp.Ret["currentProb"]->AsInt();
  std::vector<ItemInfo> skins;
  // Without an offer the reply's times and skins are not read: the old times stay, while Skins
  // becomes empty.
  int64_t lastShow = LastShowTime, lastBuy = LastBuyTime;
  if (offered) {
    lastShow = resp.Ret["lastShowTime"]->AsLong();
    lastBuy = resp.Ret["lastBuyTime"]->AsLong();
    skins = SkinsOf(resp.Ret["skins"]);
  }
  canShow = offered;
  CurrentProb = prob;
  LastShowTime = lastShow;
  LastBuyTime = lastBuy;
  Skins = std::move(skins);
}

void FlashSalesVo::OnGetAdReward(const RPCResp& resp) {
  if (!resp.Success()) return;
  const int64_t lastBuy = resp.Ret["lastBuyTime"]->AsLong();
  // The result is dropped; the call is here so that a reply without "rewards" faults before any
  // totals are applied.
  resp.Ret["rewards"]->AsArray();
  ApplyRewardTotals(resp.Ret);
  LastBuyTime = lastBuy;
  rewarded_ = true;
}

void FlashSalesVo::OnDataChangeEvent() {
  if (rewarded_) EventManager::FlashSales_GetAdReward.Trigger();
}

rt::Task<> FlashSalesProxy::OpenQuery() {
  co_await OnQuery();
}

rt::Task<RPCResp> FlashSalesProxy::OnQuery() {
  co_return co_await Req(FlashSalesConst::Query, JObject::New(), true);
}

rt::Task<RPCResp> FlashSalesProxy::OnShow() {
  // Asked behind the result of a won game, whose buttons stay in use while it runs: no busy
  // cover.
  co_return co_await Req(FlashSalesConst::Show, JObject::New(), false);
}

rt::Task<RPCResp> FlashSalesProxy::OnClose() {
  co_return co_await Req(FlashSalesConst::Close, JObject::New(), true);
}

rt::Task<RPCResp> FlashSalesProxy::OnGetAdReward() {
  co_return co_await Req(FlashSalesConst::GetAdReward, JObject::New(), true);
}

void FlashSalesConfig::InitConfig(const JsonLiteDB& db) {
  const auto table = db["FlashSales"];
  // Without the table the fields keep their zeros.
  if (!table) return;
  // Cells are read as doubles and cut toward zero, so 2.9 becomes 2.
  auto whole = [](const auto& cell) { return static_cast<int64_t>(std::trunc(cell->AsDouble())); };
  for (auto row = table->GetReader(); row.Read();) {
    ShowInterval = whole(row["ShowInterval"]);
    BuyInterval = whole(row["BuyInterval"]);
    SkinCount = static_cast<int>(whole(row["SkinCount"]));
    InitProb = static_cast<int>(whole(row["InitProb"]));
    IncreaseProb = static_cast<int>(whole(row["IncreaseProb"]));
    // The column is named "FreeAdTime", without the field's final s.
    FreeAdTimes = static_cast<int>(whole(row["FreeAdTime"]));
  }
}

FlashSalesModel::FlashSalesModel() {
  auto vo = std::make_unique<FlashSalesVo>();
  auto proxy = std::make_unique<FlashSalesProxy>(*vo);
  auto config = std::make_unique<FlashSalesConfig>();
  // The plain pointers are taken before the moves, which leave the unique pointers null.
  // RegisterVPC receives the ownership, and the proxy refers to the Vo, so the Vo must live as
  // long as the proxy is used.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

rt::Task<> FlashSalesModel::CloseSale() {
  co_await proxy_->OnClose();
  // Skins keeps its old list, so canShow, not the list, tells whether a sale is on.
  vo_->canShow = false;
}

std::string_view FlashSalesModel::ModuleName() const {
  return "FlashSalesModel";
}

}  // namespace xq
