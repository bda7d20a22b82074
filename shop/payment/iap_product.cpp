/*
 * Copies a pay order into a product, with fallbacks for absent fields, and lets callers probe the
 * goods without checking the list's length.
 */
#include "shop/payment/iap_product.h"

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"

namespace xq {

IAPProduct::IAPProduct(const ZGamePayOrder& order, const std::string& payType)
    : ID(order.ID),
      Name(order.Info["name"]->OptString()),
      Desc(order.Info["desc"]->OptString()),
      ImgName(order.Info["img"]->OptString()),
      Type(order.Info["type"]->OptEnum(IAPProductType::Consumable)),
      Goods(order.Payload ? order.Payload : JArray::New()),
      CNPrice(order.CnPrice),
      USPrice(order.UsPrice),
      OrderIndex(order.OrderIndex),
      StoreID(order.StoreID),
      PayOrder(order),
      OtherInfo(JObject::New()) {
  OtherInfo->Add("productType", static_cast<int>(Type));
  OtherInfo->Add("desc", Desc);
  OtherInfo->Add("payType", payType);
}

int IAPProduct::GoodsValue(int entry, std::string_view key) const {
  // The constructor puts an empty array in place of a missing payload, so Goods can be counted
  // without a null check. With one entry, asking for entry 1 gives 0.
  return Goods->Count() > entry ? (*Goods)[entry][key]->OptInt(0) : 0;
}

}  // namespace xq
