#pragma once
// A card the player has none of, offered for coins at the table; short of coins, the shop's
// coin page opens.

#include <functional>
#include <string_view>

#include "core/player/item_type.h"
#include "table/game/table_services.h"

namespace xq {

// Asks to buy the card `type` (the confirm text `confirmKey` takes its price); once the player
// agrees and has the coins, `afford` gets the offer. False, asking nothing, when the card is
// not on sale.
bool OfferCardForCoins(ItemType type, std::string_view confirmKey,
                       std::function<void(const PropOffer& offer)> afford);

}  // namespace xq
