#pragma once
// VIP membership as a span of time: the server states the seconds left in every reply that
// carries them, and between replies the time left runs down on the device clock.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_model.h"
#include "core/player/item_info.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jtoken.h"
#include "runtime/core/task.h"

namespace xq {

struct VipConst {
  static constexpr const char* GetReward = "Business.BuyVipPay";
};

class VipVo : public BaseVO {
 public:
  int64_t DurationTime = 0;  // seconds left at RefreshTime
  int64_t RefreshTime = 0;   // Unix seconds

  // The reply's "vip" (0 when absent) from now on: a login reply or a reply's result.
  void RewardInfo(const JTokenPtr& reply);
  // The server's VIP time as a number of seconds left now, from now on.
  void SetTime(int64_t seconds);
  void DispatchReq(const std::string& action, const RPCResp& resp) override;
  // A successful claim: its item totals, then its VIP time.
  void GetReward(const RPCResp& resp);
};

class VipProxy : public BaseProxy {
 public:
  explicit VipProxy(VipVo& vo) : vo_(vo) {}
  BaseVO* GetVo() override { return &vo_; }
  rt::Task<RPCResp> OnGetReward(int id);

 private:
  VipVo& vo_;
};

class VipConfig : public BaseConfig {
 public:
  std::map<int, std::vector<ItemInfo>> vipInfosDic;
  int ID = 0;
  std::vector<ItemInfo> Rewards;
  int VipWatchAdTimes = 0;

  void InitConfig(const JsonLiteDB& db) override;
  void Load();
  void Save() const;
  void Reset();
};

class VipModel : public BaseModel {
 public:
  VipModel();
  std::string_view ModuleName() const override;

  VipVo& vo() { return *vo_; }
  VipProxy& proxy() { return *proxy_; }
  VipConfig& config() { return *config_; }

  // Seconds of VIP left now, never below 0.
  int64_t GetCurTime() const;
  int64_t DurationTime() const { return GetCurTime(); }
  bool IsVip() const { return GetCurTime() > 0; }
  // The videos still to watch towards VIP by advert, never below 1.
  int RemainTimes() const;
  bool CanGetVip() const { return RemainTimes() == 1; }
  // The reward list of a "VIP" row; empty for a row the table does not hold.
  std::vector<ItemInfo> GerReward(int id) const;
  // Whole days left, in decimal.
  std::string RemainDayTime() const;

 private:
  VipVo* vo_;
  VipProxy* proxy_;
  VipConfig* config_;
};

}  // namespace xq
