/*
 * Buys one shop entry: a local check of the held balance comes first, then a "Business.Buy"
 * request that names the entry by its OrderID alone, and last the item module takes over the
 * totals from the answer. Nothing is deducted locally, so a failed purchase leaves the held
 * amounts as they were.
 */
#include <utility>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/player/item_info.h"
#include "core/player/item_module.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "shop/store/shop_module.h"

namespace xq {
namespace {

// A missing record counts as 0, so it falls short of any positive price.
int64_t Held(const ItemInfoPtr& record) {
  return record ? record->Amount : 0;
}

// The key of the tip when the currency is a held one that falls short of `price`, else none.
const char* ShortfallTip(const ItemData& currency, int price) {
  const PlayerModule* player = Client::Ins() ? Client::Ins()->Player : nullptr;
  // Without a player there is no balance to compare, so no tip stands in the way of the request.
  if (!player) return nullptr;
  if (currency.ItemType == ItemType::Bamboo && Held(player->Me.Bamboo) < price)
    return "UI_MALL_BAMBOO_INSUFFICIENT";
  if (currency.ItemType == ItemType::Coin && Held(player->Me.Coin) < price)
    return "UI_PlayerModule_CostCoin_NoEnough";
  return nullptr;
}

bool IsTotal(const JTokenPtr& item) {
  return item->IsObject() && item["id"]->IsNumber() && item["amount"]->IsNumber();
}

}  // namespace

void ShopItemData::Buy(std::function<void(bool success)> onDone) const {
  Client* client = Client::Ins();
  if (Currency) {
    if (const char* tip = ShortfallTip(*Currency, CurrencyAmount)) {
      CommonTip::Show(LocalizedUtil::t(tip));
      return;
    }
  }
  // Wrapped so that the paths below can report a result even when the caller passed an empty
  // `onDone`.
  auto finish = [onDone = std::move(onDone)](bool ok) {
    if (onDone) onDone(ok);
  };
  if (!client || !client->Network) return finish(false);
  const JObjectPtr param = JObject::New();
  param->Add("OrderID", OrderID);
  client->Network->Req(
      "Business.Buy", param, true, [finish = std::move(finish)](const RPCResp& resp) {
        const Client* now = Client::Ins();
        // Both totals are checked before either is stored, so an answer with only one of them
        // changes nothing and reports false.
        const bool whole =
            resp.Success() && IsTotal(resp.Ret["currency"]) && IsTotal(resp.Ret["item"]);
        if (!whole || !now || !now->Item) return finish(false);
        now->Item->SetAmount(resp.Ret["currency"]->AsObject());
        now->Item->SetAmount(resp.Ret["item"]->AsObject());
        finish(true);
      });
}

}  // namespace xq
