#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the players' feedback: each text with its player, time and UTC+8 day
// (the daily limit counts by that day).
inline constexpr std::string_view kFeedbackTablesSql =
    "CREATE TABLE feedback ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  content TEXT NOT NULL,"
    "  day INTEGER NOT NULL,"
    "  created_at INTEGER NOT NULL);"
    "CREATE INDEX feedback_by_player_day ON feedback (player_id, day);";

}  // namespace xq::server
