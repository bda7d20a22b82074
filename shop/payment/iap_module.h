#pragma once
// The catalogue of real-money products: the bamboo packs and the three special offers of the
// game-center product list, the store ids handed to the host once per login, and the store
// prices the host reports.

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "framework/json/jtoken.h"
#include "platform/gamecenter/zgame_pay_order.h"
#include "shop/payment/iap_product.h"

namespace xq {

using IAPProductPtr = std::shared_ptr<IAPProduct>;

class IAPModule : public BaseModule {
 public:
  static const ClientEvent EvtFirstPay;

  std::string_view ModuleName() const override;
  // Listens to the host's price and payment events, then calls `done`.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  std::map<int, IAPProductPtr> Products;  // the bamboo packs of the last list, by id
  bool hasUpdatePrice = false;
  IAPProductPtr firstPayIAP, vipIAP, flashSalesIAP;

  // Refreshes the list from the packaged offline list or the game-center service; `cb` (may
  // be none) runs once the list has been applied.
  void UpdateProducts(std::function<void()> cb);
  // Applies one product list; none or empty keeps everything as it was.
  void ApplyProducts(const std::vector<ZGamePayOrder>& orders);
  // The packs in ascending display order (equal ones in the order they were listed).
  std::vector<IAPProductPtr> GetProductList() const;
  // Hands the host {store id: product type number}.
  void UpdatePrice(const JObjectPtr& storeIDs);
  // Asks the game server to deliver paid orders (logging in first when needed); `cb` (may be
  // none) hears whether anything came, and a restore tips "OrderReSend" when something did.
  static void UpdateResults(std::function<void(bool delivered)> cb, bool isRestore);
  // Back to the start state: no packs, no offers, the store ids not yet handed over.
  void ClearProducts();
  // The host's prices {store id: price text}, merged into the configuration's "IAPPrice"; a
  // content that is not an object is logged and ignored.
  void OnPriceUpdate(const JObjectPtr& prices);
};

}  // namespace xq
