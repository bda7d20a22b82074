#pragma once

#include <string>
#include <vector>

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"
#include "server/wall_clock.h"

namespace xq::server {

// "EndGame": one puzzle a UTC+8 day for everyone, picked from `puzzles` (JSON texts of
// {"FEN", "moveList"}) by the day; "day" on the wire is that date as yyyymmdd. Three tries a
// day plus bought ones ("BuyTicket"), unlimited for VIP members; "StartGame" uses a try,
// "Success" and "Fail" end it, the first solution of the day pays the packaged reward; the day
// ranking by the fastest time, the total ranking by the longest run of solved days, and likes
// once a day per liker and liked player.
void AddDailyEndGameService(Services& services, StoreWriter& store, const ItemRules& rules,
                            WallClock clock, std::vector<std::string> puzzles);

}  // namespace xq::server
