#pragma once
// The flash sale: a few skins the game server offers for a while (usually after a won online
// game), free for a number of watched videos. The server decides when and what; the client
// keeps the offer, reports the dialog's closing and claims the free skins.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_model.h"
#include "core/player/item_info.h"
#include "core/rpc/rpc_resp.h"
#include "runtime/core/task.h"

namespace xq {

struct FlashSalesConst {
  static constexpr const char* Query = "FlashSales.Query";
  static constexpr const char* Close = "FlashSales.Close";
  static constexpr const char* Show = "FlashSales.Show";
  static constexpr const char* GetAdReward = "FlashSales.GetAdReward";
};

// Each handler reads its whole reply before it changes anything: a reply lacking a key faults
// the awaiting task and leaves the offer as it was.
class FlashSalesVo : public BaseVO {
 public:
  bool canShow = false;
  std::vector<ItemInfo> Skins;  // amount 0, state 0
  int64_t LastShowTime = 0;
  int64_t LastBuyTime = 0;
  int CurrentProb = 0;

  void DispatchReq(const std::string& action, const RPCResp& resp) override;
  void OnQuery(const RPCResp& resp);
  void OnShow(const RPCResp& resp);
  void OnGetAdReward(const RPCResp& resp);
  // Fires FlashSales_GetAdReward after a claimed reward only.
  void OnDataChangeEvent() override;

 private:
  bool rewarded_ = false;
};

class FlashSalesProxy : public BaseProxy {
 public:
  explicit FlashSalesProxy(FlashSalesVo& vo) : vo_(vo) {}
  BaseVO* GetVo() override { return &vo_; }
  rt::Task<> OpenQuery() override;

  rt::Task<RPCResp> OnQuery();
  // Without the busy indicator, unlike the others.
  rt::Task<RPCResp> OnShow();
  rt::Task<RPCResp> OnClose();
  rt::Task<RPCResp> OnGetAdReward();

 private:
  FlashSalesVo& vo_;
};

// The table "FlashSales"; the last row counts. Only the video count is the client's: the rest
// is the server's rule, kept as the table gives it.
class FlashSalesConfig : public BaseConfig {
 public:
  int64_t ShowInterval = 0;
  int64_t BuyInterval = 0;
  int SkinCount = 0;
  int InitProb = 0;
  int IncreaseProb = 0;
  int FreeAdTimes = 0;
  void InitConfig(const JsonLiteDB& db) override;
};

class FlashSalesModel : public BaseModel {
 public:
  FlashSalesModel();
  std::string_view ModuleName() const override;

  FlashSalesVo& vo() { return *vo_; }
  FlashSalesProxy& proxy() { return *proxy_; }
  FlashSalesConfig& config() { return *config_; }

  // After the dialog closed: "FlashSales.Close", then no sale is on offer, whatever the reply.
  rt::Task<> CloseSale();

  // Videos watched to the end in the dialog during this run; never reset, not stored.
  int WatchAdTime = 0;

 private:
  FlashSalesVo* vo_;
  FlashSalesProxy* proxy_;
  FlashSalesConfig* config_;
};

}  // namespace xq
