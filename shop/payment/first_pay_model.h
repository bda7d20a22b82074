#pragma once
// The one-time pack for a new payer: how many the account has received, as the server last
// said, and the rewards of the "FirstPay" table that an advert build hands out for a video.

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

struct FirstPayConst {
  static constexpr const char* BuyFirstPay = "Business.BuyFirstPay";
};

struct FirstPayData {
  int ID = 0;
  std::vector<ItemInfo> Rewards;
};

class FirstPayVo : public BaseVO {
 public:
  int Times = 0;

  // "firstPayTimes" of the login reply, 0 when absent.
  void InitFromLogin(const JObjectPtr& login);
  void DispatchReq(const std::string& action, const RPCResp& resp) override;
  void OnBuyFirstPay(const RPCResp& resp);
  // Fires the first-payment change event after a successful claim only.
  void OnDataChangeEvent() override;

 private:
  bool claimed_ = false;
};

class FirstPayProxy : public BaseProxy {
 public:
  explicit FirstPayProxy(FirstPayVo& vo) : vo_(vo) {}
  BaseVO* GetVo() override { return &vo_; }
  rt::Task<RPCResp> BuyFirstPay(int id);

 private:
  FirstPayVo& vo_;
};

class FirstPayConfig : public BaseConfig {
 public:
  std::map<int, FirstPayData> FirstPayDataDic;
  void InitConfig(const JsonLiteDB& db) override;
};

class FirstPayModel : public BaseModel {
 public:
  FirstPayModel();
  std::string_view ModuleName() const override;

  FirstPayVo& vo() { return *vo_; }
  FirstPayProxy& proxy() { return *proxy_; }
  FirstPayConfig& config() { return *config_; }

  bool CanShow() const { return vo_->Times <= 0; }

 private:
  FirstPayVo* vo_;
  FirstPayProxy* proxy_;
  FirstPayConfig* config_;
};

}  // namespace xq
