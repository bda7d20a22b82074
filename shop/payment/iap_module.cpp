/*
 * Turns a list of pay orders into packs and offers, and passes host messages on to the
 * configuration and the player module. UpdateProducts fetches a list and ApplyProducts sorts it,
 * sending the store ids to the host the first time. Prices come back through "IAP.Update" and end
 * up in the configuration, not in the products. ClearProducts makes the next list send its store
 * ids again.
 */
#include "shop/payment/iap_module.h"

#include <algorithm>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/update/uresources.h"
#include "runtime/assets/text_asset.h"
#include "runtime/core/log.h"

namespace xq {

const ClientEvent IAPModule::EvtFirstPay;

namespace {

std::string PayType() {
  const Client* client = Client::Ins();
  return client && client->Config ? client->Config->TypeName : std::string("test");
}

}  // namespace

std::string_view IAPModule::ModuleName() const {
  return "IAPModule";
}

void IAPModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  if (Client* client = Client::Ins(); client && client->Native) {
    client->Native->RegisterEvent("IAP.Update",
                                  [this](const JObjectPtr& prices) { OnPriceUpdate(prices); });
    // A payment whose delivery was missed (the app closed, the link down) is collected then.
    client->Native->RegisterEvent("IAP.Result",
                                  [](const JObjectPtr&) { UpdateResults(nullptr, true); });
  }
  // Called even without a native module, so start-up does not wait on the host.
  done();
}

void IAPModule::UpdateProducts(std::function<void()> cb) {
  const auto offline = UResources::Load<rt::TextAsset>("OfflineIAP");
  ZGamePayOrder::GetOrderList(
      [this, cb = std::move(cb)](std::vector<ZGamePayOrder> orders) {
        ApplyProducts(orders);
        // Runs for an empty list too, when ApplyProducts has changed nothing.
        if (cb) cb();
      },
      offline ? offline->text() : std::string());
}

void IAPModule::ApplyProducts(const std::vector<ZGamePayOrder>& orders) {
  // Leaving before the clear keeps the last packs in the shop.
  if (orders.empty()) return;
  Products.clear();
  const JObjectPtr storeIDs = JObject::New();
  const std::string payType = PayType();
  for (const ZGamePayOrder& order : orders) {
    auto product = std::make_shared<IAPProduct>(order, payType);
    // Gathered before the sorting, so a product that fits no group still has its store id handed
    // over.
    if (product->StoreID) storeIDs->Set(*product->StoreID, JToken::Create(int(product->Type)));
    // The number of goods entries tells packs from offers: [{bamboo: 60}] is a pack, while a
    // second entry {vip: 1} makes the VIP offer. One order may be both flash sale and first
    // payment, but first payment rules out VIP.
    const int entries = product->Goods->Count();
    if (entries == 1) {
      if (product->GoodsValue(0, "bamboo") >= 1) Products[product->ID] = product;
    } else if (entries >= 2) {
      if (product->GoodsValue(1, "flashSales") >= 1) flashSalesIAP = product;
      if (product->GoodsValue(1, "firstPay") >= 1) {
        firstPayIAP = product;
        // firstPayIAP is set first, so listeners already find the new product.
        EvtFirstPay.Trigger();
      } else if (product->GoodsValue(1, "vip") >= 1) {
        vipIAP = product;
      }
    }
  }
  if (!hasUpdatePrice) {
    hasUpdatePrice = true;
    UpdatePrice(storeIDs);
  }
}

std::vector<IAPProductPtr> IAPModule::GetProductList() const {
  std::vector<IAPProductPtr> list;
  for (const auto& [id, product] : Products) list.push_back(product);
  // Packs leave the map by ascending id, and the stable sort keeps that order for equal
  // OrderIndex: ids 1, 2, 3 with indexes 2, 1, 2 come out as 2, 1, 3.
  std::stable_sort(list.begin(), list.end(), [](const IAPProductPtr& a, const IAPProductPtr& b) {
    return a->OrderIndex < b->OrderIndex;
  });
  return list;
}

void IAPModule::UpdatePrice(const JObjectPtr& storeIDs) {
  if (Client* client = Client::Ins(); client && client->Native) {
    client->Native->UpdatePrice(storeIDs);
  }
}

void IAPModule::UpdateResults(std::function<void(bool delivered)> cb, bool isRestore) {
  Client* client = Client::Ins();
  if (!client || !client->Player) {
    if (cb) cb(false);
    return;
  }
  client->Player->GetPayResult([cb = std::move(cb), isRestore](bool delivered) {
    if (cb) cb(delivered);
    if (isRestore && delivered) CommonTip::Show(LocalizedUtil::t("OrderReSend"));
  });
}

void IAPModule::ClearProducts() {
  Products.clear();
  hasUpdatePrice = false;
  firstPayIAP = vipIAP = flashSalesIAP = nullptr;
}

void IAPModule::OnPriceUpdate(const JObjectPtr& prices) {
  if (!prices) {
    rt::Log::Error("IAPModule: \"IAP.Update\" did not carry an object of prices; ignored");
    return;
  }
  Client* client = Client::Ins();
  if (!client || !client->Config) return;
  // Merging into a new object leaves the configuration's own one untouched. The report goes in
  // last and wins: {a: 1, b: 2} with {b: 3} gives {a: 1, b: 3}.
  JObjectPtr merged = JObject::New();
  if (const JObjectPtr current = (*client->Config)["IAPPrice"]->GetObject()) {
    merged->Merge(current);
  }
  merged->Merge(prices);
  const JObjectPtr update = JObject::New();
  update->Set("IAPPrice", merged);
  client->Config->UpdateNativeConfig(update);
}

}  // namespace xq
