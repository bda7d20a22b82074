/*
 * Lists the SQL steps that build the server's data file, from the players at version 1 to version
 * 12, in the form the Database constructor takes. Steps 1, 3 and 4 are written out here; the
 * others are constants from the headers of their own areas. Most rules sit in the tables
 * themselves: the references tie rows to existing players, and the check on an item's amount makes
 * SQLite refuse a negative balance, so taking 5 from 3 fails the statement. Database runs the
 * steps in list order, each with its version number.
 */
#include "server/store/schema.h"

#include <array>

#include "server/account/account_tables.h"
#include "server/adverts/advert_tables.h"
#include "server/business/business_tables.h"
#include "server/endgame/daily_endgame_tables.h"
#include "server/features/feedback_tables.h"
#include "server/items/shop_tables.h"
#include "server/orders/order_tables.h"
#include "server/records/record_tables.h"
#include "server/stall/stall_tables.h"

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
    Migration{2, kOrderTablesSql},
    // Balances of every item a player holds (a skin's state: 2 in use, 1 owned), and what
    // the player's own requests store or may claim once.
    Migration{3,
              "CREATE TABLE items ("
              "  player_id INTEGER NOT NULL REFERENCES players (id),"
              "  item_id INTEGER NOT NULL,"
              "  amount INTEGER NOT NULL CHECK (amount >= 0),"
              "  state INTEGER NOT NULL DEFAULT 0,"
              "  PRIMARY KEY (player_id, item_id));"
              "CREATE TABLE player_progress ("
              "  player_id INTEGER PRIMARY KEY REFERENCES players (id),"
              "  end_game TEXT NOT NULL DEFAULT '{}',"
              "  review_rewarded INTEGER NOT NULL DEFAULT 0,"
              "  local_items_merged INTEGER NOT NULL DEFAULT 0,"
              "  reward_coin INTEGER NOT NULL DEFAULT 0,"
              "  vip_seconds INTEGER NOT NULL DEFAULT 0);"},
    // Desks: robot players, game records and each player's tallies.
    Migration{4,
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
    Migration{5, kAdvertTablesSql},
    Migration{6, kAccountTablesSql},
    Migration{7, kFeedbackTablesSql},
    Migration{8, kBusinessTablesSql},
    Migration{9, kStallTablesSql},
    Migration{10, kRecordTablesSql},
    Migration{11, kShopTablesSql},
    Migration{12, kDailyEndGameTablesSql},
};

}  // namespace

// The array is a constant that lives as long as the program, so the span stays valid and nobody
// has to free it. A new step goes at the end with the next number, now 13, because Database takes
// the last entry's version as the newest it knows and skips every step not above the file's own.
// For the same reason, editing a step that a file has already run does not reach that file: one at
// version 9 gets steps 10 to 12 and nothing of a changed step 4. Such a change needs a step of its
// own.
std::span<const Migration> ServerMigrations() {
  return kMigrations;
}

}  // namespace xq::server
