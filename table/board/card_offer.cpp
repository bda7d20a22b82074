/*
 * Offers an item for coins in a confirm dialog, using the price and balance given by the
 * TableServices hooks.
 */
#include "table/board/card_offer.h"

#include <optional>
#include <utility>

#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"

namespace xq {

bool OfferCardForCoins(ItemType type, std::string_view confirmKey,
                       std::function<void(const PropOffer& offer)> afford) {
  std::optional<PropOffer> offer =
      TableServices::OfferOf ? TableServices::OfferOf(static_cast<int>(type)) : std::nullopt;
  // False means no dialog was opened, so the caller can take another path.
  if (!offer || !offer->buy) return false;
  CommonDialog::Confirm(
      LocalizedUtil::t(confirmKey, offer->price),
      [offer = *offer, afford = std::move(afford)] {
        // Read on confirming, not on opening, so coins spent meanwhile count. At price 100, 99
        // coins lead to the mall and 100 reach `afford`.
        const int64_t coins = TableServices::Coins ? TableServices::Coins() : 0;
        if (coins < offer.price) {
          CommonTip::Show(LocalizedUtil::t("UI_UNDOBTN_ONCLICK"));
          if (TableServices::ShowMall) TableServices::ShowMall(2, 0);
          return;
        }
        afford(offer);
      },
      nullptr, true);
  return true;
}

}  // namespace xq
