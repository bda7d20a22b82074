#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the players' collected game records: one row per player and record.
inline constexpr std::string_view kRecordTablesSql =
    "CREATE TABLE record_collects ("
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  record_id INTEGER NOT NULL REFERENCES game_records (id),"
    "  collected_at INTEGER NOT NULL,"
    "  PRIMARY KEY (player_id, record_id));";

}  // namespace xq::server
