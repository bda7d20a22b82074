#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the shop: when each player last took each kind of advert row (its
// "ShopType"), for the wait between two free takes; and each player's flash sale: whether one
// is open with which skins (a JSON array of item ids), the chance of the next, and when the
// last was shown and claimed.
inline constexpr std::string_view kShopTablesSql =
    "CREATE TABLE shop_ad_takes ("
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  shop_type INTEGER NOT NULL,"
    "  taken_at INTEGER NOT NULL,"
    "  PRIMARY KEY (player_id, shop_type));"
    "CREATE TABLE flash_sales ("
    "  player_id INTEGER PRIMARY KEY REFERENCES players (id),"
    "  open INTEGER NOT NULL DEFAULT 0,"
    "  skins TEXT NOT NULL DEFAULT '[]',"
    "  chance INTEGER NOT NULL,"
    "  last_show INTEGER NOT NULL DEFAULT 0,"
    "  last_buy INTEGER NOT NULL DEFAULT 0);";

}  // namespace xq::server
