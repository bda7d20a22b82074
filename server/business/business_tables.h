#pragma once

#include <string_view>

namespace xq::server {

// The schema step of each player's paid state: VIP as the moment it ends (so that the time
// left needs no updating), the first payments made, the UTC+8 day of the last VIP claim and
// the season of the previous login (0 before the first).
inline constexpr std::string_view kBusinessTablesSql =
    "CREATE TABLE player_business ("
    "  player_id INTEGER PRIMARY KEY REFERENCES players (id),"
    "  vip_until INTEGER NOT NULL DEFAULT 0,"
    "  first_pay_times INTEGER NOT NULL DEFAULT 0,"
    "  vip_claim_day INTEGER NOT NULL DEFAULT -1,"
    "  last_season INTEGER NOT NULL DEFAULT 0);";

}  // namespace xq::server
