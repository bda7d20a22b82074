#pragma once
// One product sold for real money, built from one game-center pay order.

#include <string>

#include "framework/json/jtoken.h"
#include "platform/gamecenter/zgame_pay_order.h"

namespace xq {

enum class IAPProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

class IAPProduct {
 public:
  // `payType` is the build's channel name, sent with each order.
  IAPProduct(const ZGamePayOrder& order, const std::string& payType);

  int ID = 0;
  std::string Name;
  std::string Desc;
  std::string ImgName;
  IAPProductType Type = IAPProductType::Consumable;
  JArrayPtr Goods;  // what the purchase delivers, one object per entry
  float CNPrice = 0;
  float USPrice = 0;
  int OrderIndex = 0;
  std::optional<std::string> StoreID;  // none for an order the app store does not know
  bool IsAvailable = false;
  ZGamePayOrder PayOrder;
  JObjectPtr OtherInfo;

  // The goods entry's integer member, 0 when the entry or the member is absent.
  int GoodsValue(int entry, std::string_view key) const;
};

}  // namespace xq
