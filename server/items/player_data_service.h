#pragma once

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The player's own requests outside the feature schemes: rewards ("User.GetAdCoinReward",
// "User.GetAdBambooReward", "User.GetAdBamboo", "User.LocalGameReward", "User.ReviewReward"),
// the stored progress and place ("User.UploadEndGame", "User.UploadLocal") and the pending
// compensation ("User.ClearRewardCoin").
void AddPlayerDataService(Services& services, StoreWriter& store, const ItemRules& rules);

}  // namespace xq::server
