#pragma once

#include <string_view>

namespace xq::server {

// The schema step of what players do with finished desk games: the records they collected
// and the score losses given back after an advert (one per game, counted per UTC+8 day).
inline constexpr std::string_view kRecordTablesSql =
    "CREATE TABLE record_collects ("
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  record_id INTEGER NOT NULL REFERENCES game_records (id),"
    "  collected_at INTEGER NOT NULL,"
    "  PRIMARY KEY (player_id, record_id));"
    "CREATE TABLE score_restores ("
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  record_id INTEGER NOT NULL REFERENCES game_records (id),"
    "  day INTEGER NOT NULL,"
    "  restored INTEGER NOT NULL CHECK (restored > 0),"
    "  PRIMARY KEY (player_id, record_id));";

}  // namespace xq::server
