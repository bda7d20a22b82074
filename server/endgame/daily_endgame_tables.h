#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the daily puzzle: each player's day (tries used and bought, an attempt
// under way, the fastest solution in 100-ns ticks, null while unsolved) by UTC+8 day number,
// and the likes given, one per liker, liked player and day.
inline constexpr std::string_view kDailyEndGameTablesSql =
    "CREATE TABLE daily_endgame_days ("
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  day INTEGER NOT NULL,"
    "  times INTEGER NOT NULL DEFAULT 0,"
    "  bought INTEGER NOT NULL DEFAULT 0,"
    "  started INTEGER NOT NULL DEFAULT 0,"
    "  best_time INTEGER,"
    "  PRIMARY KEY (player_id, day));"
    "CREATE INDEX daily_endgame_days_by_day ON daily_endgame_days (day, best_time);"
    "CREATE TABLE daily_endgame_likes ("
    "  liker_id INTEGER NOT NULL REFERENCES players (id),"
    "  liked_id INTEGER NOT NULL REFERENCES players (id),"
    "  day INTEGER NOT NULL,"
    "  PRIMARY KEY (liker_id, liked_id, day));"
    "CREATE INDEX daily_endgame_likes_by_liked ON daily_endgame_likes (liked_id);";

}  // namespace xq::server
