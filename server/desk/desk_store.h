#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "server/items/item_rules.h"
#include "server/store/database.h"
#include "server/store/player_store.h"

namespace xq::server {

// A player as a desk seats him: the profile and the coins.
struct SeatProfile {
  PlayerRow player;
  int64_t coins = 0;
};

// The finish of one game as the desk knows it; sides 0 red, 1 black.
struct GameOutcome {
  int64_t deskId = 0;
  int64_t recordId = 0;
  std::array<int64_t, 2> players{};
  std::vector<int> moves;
  int result = 0;
  int winner = -1;
  int leaver = -1;     // the side that left during play: an escape, not a loss
  int64_t reward = 0;  // coins won by the winner and lost by the loser
  int scoreStep = 0;
  bool ranked = false;      // changes "rScore", else "nScore"
  bool stakeMoves = false;  // the winner gains only what the loser could pay
};

struct SideChange {
  int64_t coinsBefore = 0;
  int64_t coinsAfter = 0;
  int64_t scoreChange = 0;
  int64_t scoreAfter = 0;
};

// The desks' part of the store. Each call runs inside the caller's transaction, on the
// writer thread.
class DeskStore {
 public:
  DeskStore(Database& db, const ItemRules& items) : db_(db), items_(items) {}

  SeatProfile Seat(int64_t player);
  // A stored robot that is not in `busy`, made when every one is.
  SeatProfile Robot(const std::set<int64_t>& busy);
  int64_t OpenRecord(int mode, int field, int64_t red, int64_t black, const std::string& fen);
  // Coins, scores, the record, a history row and both tallies.
  std::array<SideChange, 2> Finish(const GameOutcome& outcome);

 private:
  void Tally(int64_t player, const char* column);

  Database& db_;
  const ItemRules& items_;
};

}  // namespace xq::server
