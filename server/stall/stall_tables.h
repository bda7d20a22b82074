#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the chess stalls: the stalls (a deleted one keeps its row, so that its
// members can be told), their members with duty and bans, the desks bought for them, the
// likes and the deletions each member has not been told of yet.
inline constexpr std::string_view kStallTablesSql =
    "CREATE TABLE stalls ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  owner_id INTEGER NOT NULL REFERENCES players (id),"
    "  title TEXT NOT NULL,"
    "  notice TEXT NOT NULL,"
    "  created_at INTEGER NOT NULL,"
    "  deleted INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX stalls_by_owner ON stalls (owner_id);"
    "CREATE TABLE stall_members ("
    "  stall_id INTEGER NOT NULL REFERENCES stalls (id),"
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  duty INTEGER NOT NULL,"
    "  black INTEGER NOT NULL DEFAULT 0,"
    "  speak_ban INTEGER NOT NULL DEFAULT 0,"
    "  last_time INTEGER NOT NULL,"
    "  PRIMARY KEY (stall_id, player_id));"
    "CREATE INDEX stall_members_by_player ON stall_members (player_id);"
    "CREATE TABLE stall_desks ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  stall_id INTEGER NOT NULL REFERENCES stalls (id),"
    "  idx INTEGER NOT NULL,"
    "  description TEXT NOT NULL DEFAULT '',"
    "  passwd TEXT NOT NULL DEFAULT '',"
    "  valid_until INTEGER NOT NULL,"
    "  coin INTEGER NOT NULL DEFAULT 0,"
    "  total_time INTEGER NOT NULL,"
    "  step_time INTEGER NOT NULL,"
    "  count_down INTEGER NOT NULL,"
    "  step_add INTEGER NOT NULL);"
    "CREATE INDEX stall_desks_by_stall ON stall_desks (stall_id);"
    "CREATE TABLE stall_likes ("
    "  stall_id INTEGER NOT NULL REFERENCES stalls (id),"
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  PRIMARY KEY (stall_id, player_id));"
    "CREATE TABLE stall_deletions ("
    "  player_id INTEGER NOT NULL REFERENCES players (id),"
    "  stall_id INTEGER NOT NULL REFERENCES stalls (id),"
    "  PRIMARY KEY (player_id, stall_id));";

}  // namespace xq::server
