/*
 * Claims the pack through the proxy and lets the vo take in the reply: new item totals, then the
 * new count, then a flag that lets the change event fire. The table's rewards are loaded
 * separately into a map by row id.
 */
#include "shop/payment/first_pay_model.h"

#include <memory>
#include <utility>

#include "core/client/event_manager.h"
#include "framework/json/jobject.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/core/log.h"
#include "shop/payment/reward_rows.h"
#include "shop/payment/reward_totals.h"

namespace xq {

void FirstPayVo::InitFromLogin(const JObjectPtr& login) {
  Times = login["firstPayTimes"]->OptInt(0);
}

void FirstPayVo::DispatchReq(const std::string& action, const RPCResp& resp) {
  // Cleared for every action, so that a reply to something else cannot fire the event for an
  // earlier claim.
  claimed_ = false;
  if (action == FirstPayConst::BuyFirstPay) OnBuyFirstPay(resp);
}

void FirstPayVo::OnBuyFirstPay(const RPCResp& resp) {
  if (!resp.Success()) return;
  // Read before the totals are applied: a bad count then throws while the items are still
  // unchanged.
  const int times = resp.Ret["firstPayTimes"]->AsInt();
  ApplyRewardTotals(resp.Ret);
  Times = times;
  claimed_ = true;
}

void FirstPayVo::OnDataChangeEvent() {
  if (claimed_) EventManager::FirstPay_OnDataChangeEvent.Trigger();
}

rt::Task<RPCResp> FirstPayProxy::BuyFirstPay(int id) {
  JObjectPtr param = JObject::New();
  param->Add("id", id);
  co_return co_await Req(FirstPayConst::BuyFirstPay, param, true);
}

void FirstPayConfig::InitConfig(const JsonLiteDB& db) {
  if (auto table = db["FirstPay"]) {
    for (auto row = table->GetReader(); row.Read();) {
      FirstPayData data{RowId(row), RowRewards(row)};
      const int id = data.ID;
      // emplace keeps the first row of an id; a repeat is only logged.
      if (!FirstPayDataDic.emplace(id, std::move(data)).second) {
        rt::Log::Error("FirstPayConfig: the table \"FirstPay\" repeats the row " +
                       std::to_string(id));
      }
    }
  }
}

FirstPayModel::FirstPayModel() {
  auto vo = std::make_unique<FirstPayVo>();
  auto proxy = std::make_unique<FirstPayProxy>(*vo);
  auto config = std::make_unique<FirstPayConfig>();
  // Plain pointers are taken before RegisterVPC receives ownership. The proxy's reference to the
  // vo stays good, since moving a unique_ptr does not move its object.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

std::string_view FirstPayModel::ModuleName() const {
  return "FirstPayModel";
}

}  // namespace xq
