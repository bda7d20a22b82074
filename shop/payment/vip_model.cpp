/*
 * Keeps the VIP time as a length and the moment it was received, and works out what is left
 * whenever asked, so no timer is needed. A claim goes out through the proxy, and its reply
 * replaces that pair in the vo. The config holds the reward table and the count of watched videos,
 * which is stored in player prefs.
 */
#include "shop/payment/vip_model.h"

#include <algorithm>
#include <memory>

#include "core/client/client.h"
#include "core/client/system_module.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/tabledb/json_lite_db.h"
#include "framework/util/time_util.h"
#include "runtime/core/log.h"
#include "shop/payment/reward_rows.h"
#include "shop/payment/reward_totals.h"

namespace xq {

namespace {

constexpr const char* kWatchAdTimesKey = "VipWatchAdTimes";

}  // namespace

void VipVo::RewardInfo(const JTokenPtr& reply) {
  SetTime(reply["vip"]->OptLong(0));
}

void VipVo::SetTime(int64_t seconds) {
  DurationTime = seconds;
  // Both fields must change together, since GetCurTime adds them.
  RefreshTime = TimeUtil::Timestamp();
}

void VipVo::DispatchReq(const std::string& action, const RPCResp& resp) {
  if (action == VipConst::GetReward) GetReward(resp);
}

void VipVo::GetReward(const RPCResp& resp) {
  if (!resp.Success()) return;
  // Totals go first: if they throw, the VIP time stays as it was.
  ApplyRewardTotals(resp.Ret);
  RewardInfo(resp.Ret);
}

rt::Task<RPCResp> VipProxy::OnGetReward(int id) {
  JObjectPtr param = JObject::New();
  param->Add("id", id);
  co_return co_await Req(VipConst::GetReward, param, true);
}

void VipConfig::InitConfig(const JsonLiteDB& db) {
  if (auto table = db["VIP"]) {
    for (auto row = table->GetReader(); row.Read();) {
      ID = RowId(row);
      Rewards = RowRewards(row);
      // The map keeps the first row of a repeated id, while ID and Rewards hold the last row read.
      if (!vipInfosDic.emplace(ID, Rewards).second) {
        rt::Log::Error("VipConfig: the table \"VIP\" repeats the row " + std::to_string(ID));
      }
    }
  }
  // Runs even when the table is missing, as the video count does not depend on it.
  Load();
}

void VipConfig::Load() {
  VipWatchAdTimes = PlayerPrefsAES::GetInt(kWatchAdTimesKey, VipWatchAdTimes);
}

void VipConfig::Save() const {
  PlayerPrefsAES::SetInt(kWatchAdTimesKey, VipWatchAdTimes);
}

void VipConfig::Reset() {
  PlayerPrefsAES::SetInt(kWatchAdTimesKey, 0);
  VipWatchAdTimes = 0;
}

VipModel::VipModel() {
  auto vo = std::make_unique<VipVo>();
  auto proxy = std::make_unique<VipProxy>(*vo);
  auto config = std::make_unique<VipConfig>();
  // Taken before RegisterVPC receives ownership, which empties the three unique_ptrs.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

std::string_view VipModel::ModuleName() const {
  return "VipModel";
}

int64_t VipModel::GetCurTime() const {
  // 100 seconds received at time 1000 leave 70 at 1030, and 0 from 1100 on.
  return std::max<int64_t>(vo_->RefreshTime + vo_->DurationTime - TimeUtil::Timestamp(), 0);
}

int VipModel::RemainTimes() const {
  const Client* client = Client::Ins();
  const int adTimes = client && client->System ? client->System->VipAdTimes : 8;
  const int left = adTimes - config_->VipWatchAdTimes;
  // With 8 videos, 3 watched leave 5, and 7 or more watched leave 1, the value CanGetVip tests
  // for.
  return left < 2 ? 1 : left;
}

std::vector<ItemInfo> VipModel::GerReward(int id) const {
  const auto row = config_->vipInfosDic.find(id);
  return row == config_->vipInfosDic.end() ? std::vector<ItemInfo>{} : row->second;
}

std::string VipModel::RemainDayTime() const {
  // Rounded down: 86399 seconds give "0" and 172800 give "2".
  return std::to_string(GetCurTime() / 86400);
}

}  // namespace xq
