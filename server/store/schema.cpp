#include "server/store/schema.h"

#include <array>

namespace xq::server {
namespace {

// Device ids and tokens are stored as digests: the file alone cannot log anyone in.
constexpr std::array kMigrations = {
    Migration{1,
              "CREATE TABLE players ("
              "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
              "  name TEXT NOT NULL,"
              "  avatar INTEGER NOT NULL,"
              "  n_score INTEGER NOT NULL DEFAULT 0,"
              "  r_score INTEGER NOT NULL DEFAULT 0,"
              "  location TEXT,"
              "  created_at INTEGER NOT NULL);"
              "CREATE TABLE devices ("
              "  device_digest TEXT PRIMARY KEY,"
              "  player_id INTEGER NOT NULL REFERENCES players (id));"
              "CREATE TABLE tokens ("
              "  player_id INTEGER PRIMARY KEY REFERENCES players (id),"
              "  digest TEXT NOT NULL,"
              "  issued_at INTEGER NOT NULL);"},
    // Desks: coin balances, robot players, game records and each player's tallies.
    Migration{2,
              "CREATE TABLE desk_coins ("
              "  player_id INTEGER PRIMARY KEY REFERENCES players (id),"
              "  coins INTEGER NOT NULL CHECK (coins >= 0));"
              "CREATE TABLE robot_players ("
              "  player_id INTEGER PRIMARY KEY REFERENCES players (id));"
              "CREATE TABLE game_counts ("
              "  player_id INTEGER PRIMARY KEY REFERENCES players (id),"
              "  wins INTEGER NOT NULL DEFAULT 0,"
              "  losses INTEGER NOT NULL DEFAULT 0,"
              "  draws INTEGER NOT NULL DEFAULT 0,"
              "  escapes INTEGER NOT NULL DEFAULT 0);"
              "CREATE TABLE game_records ("
              "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
              "  mode INTEGER NOT NULL,"
              "  field INTEGER NOT NULL,"
              "  red_id INTEGER NOT NULL REFERENCES players (id),"
              "  black_id INTEGER NOT NULL REFERENCES players (id),"
              "  start_fen TEXT NOT NULL,"
              "  moves TEXT NOT NULL DEFAULT '[]',"
              "  result INTEGER NOT NULL DEFAULT 0,"
              "  winner INTEGER NOT NULL DEFAULT -1,"
              "  started_at INTEGER NOT NULL,"
              "  ended_at INTEGER);"
              "CREATE TABLE desk_history ("
              "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
              "  desk_id INTEGER NOT NULL,"
              "  record_id INTEGER NOT NULL REFERENCES game_records (id),"
              "  red_id INTEGER NOT NULL,"
              "  black_id INTEGER NOT NULL,"
              "  result INTEGER NOT NULL,"
              "  winner INTEGER NOT NULL,"
              "  red_coin_change INTEGER NOT NULL,"
              "  black_coin_change INTEGER NOT NULL,"
              "  red_score_change INTEGER NOT NULL,"
              "  black_score_change INTEGER NOT NULL,"
              "  ended_at INTEGER NOT NULL);"},
};

}  // namespace

std::span<const Migration> ServerMigrations() {
  return kMigrations;
}

}  // namespace xq::server
