#pragma once

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"
#include "server/wall_clock.h"

namespace xq::server {

// "User.Feedback" {"content"}: a text of 1 to 2000 characters without control characters
// other than newlines, stored with the player and the time, at most 10 a day (UTC+8, by
// `clock`) per player; answers {}. A refused text stores nothing.
void AddFeedbackService(Services& services, StoreWriter& store, const ItemRules& rules,
                        WallClock clock);

}  // namespace xq::server
