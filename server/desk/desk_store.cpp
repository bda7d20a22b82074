/*
 * Loads players for their seats and writes a game's start and settlement to the database.
 * OpenRecord creates the game's row and gives its id, which comes back to Finish inside the
 * outcome. Finish then settles both sides, adds to their tallies, completes that row and appends
 * the history that score restores read later. These are separate statements, so the caller's
 * transaction is what keeps them together.
 */
#include "server/desk/desk_store.h"

#include <algorithm>
#include <stdexcept>

#include "framework/json/jtoken.h"
#include "server/desk/coin_balances.h"

namespace xq::server {
namespace {

constexpr int kRobotAvatars = 15;

}  // namespace

SeatProfile DeskStore::Seat(int64_t player) {
  PlayerStore players(db_);
  std::optional<PlayerRow> row = players.Load(player);
  if (!row) throw StoreError("no player " + std::to_string(player));
  return {std::move(*row), CoinBalances(db_, items_).Get(player)};
}

SeatProfile DeskStore::Robot(const std::set<int64_t>& busy) {
  Statement query = db_.Prepare("SELECT player_id FROM robot_players ORDER BY player_id");
  // The lowest free id is taken: with robots 3, 5 and 8 and 3 busy, 5 is seated.
  while (query.Step())
    if (!busy.contains(query.Int(0))) return Seat(query.Int(0));
  // The name contains the row's own id, so the row goes in with a blank name first. Avatars cycle
  // from 1 to 15: 14 busy robots give 15, and 15 give 1 again.
  db_.Prepare("INSERT INTO players (name, avatar, created_at) VALUES ('', ?1, strftime('%s'))")
      .Bind(1, static_cast<int64_t>(busy.size() % kRobotAvatars + 1))
      .Run();
  // Taken before the insert into robot_players, which could replace the last id.
  const int64_t id = db_.LastInsertId();
  db_.Prepare("UPDATE players SET name = ?1 WHERE id = ?2")
      .Bind(1, "棋手" + std::to_string(id))
      .Bind(2, id)
      .Run();
  db_.Prepare("INSERT INTO robot_players (player_id) VALUES (?1)").Bind(1, id).Run();
  return Seat(id);
}

int64_t DeskStore::OpenRecord(int mode, int field, int64_t red, int64_t black,
                              const std::string& fen) {
  db_.Prepare(
         "INSERT INTO game_records (mode, field, red_id, black_id, start_fen, started_at) "
         "VALUES (?1, ?2, ?3, ?4, ?5, strftime('%s'))")
      .Bind(1, mode)
      .Bind(2, field)
      .Bind(3, red)
      .Bind(4, black)
      .Bind(5, fen)
      .Run();
  return db_.LastInsertId();
}

void DeskStore::Tally(int64_t player, const char* column) {
  // Makes sure a row exists, since the UPDATE below would change nothing for a player without one.
  db_.Prepare("INSERT OR IGNORE INTO game_counts (player_id) VALUES (?1)").Bind(1, player).Run();
  // The column is one of four constants, never input.
  db_.Prepare(std::string("UPDATE game_counts SET ") + column + " = " + column +
              " + 1 WHERE player_id = ?1")
      .Bind(1, player)
      .Run();
}

std::array<SideChange, 2> DeskStore::Finish(const GameOutcome& outcome) {
  CoinBalances coins(db_, items_);
  PlayerStore players(db_);
  const char* scoreColumn = outcome.ranked ? "r_score" : "n_score";
  std::array<SideChange, 2> changes{};
  // Both balances are read before either side settles. When red wins, side 0 goes first and
  // already needs black's balance for the cap on its gain.
  for (int side = 0; side < 2; ++side) changes[side].coinsBefore = coins.Get(outcome.players[side]);
  for (int side = 0; side < 2; ++side) {
    const int64_t player = outcome.players[side];
    SideChange& change = changes[side];
    const std::optional<PlayerRow> row = players.Load(player);
    if (!row) throw StoreError("no player " + std::to_string(player));
    const int64_t score = outcome.ranked ? row->rScore : row->nScore;
    int64_t coinChange = 0;
    if (outcome.winner == side) {
      // With a reward of 100 and a loser holding 60, the winner gains 60 if the stake moves and
      // 100 otherwise; the loser pays 60 either way.
      coinChange = outcome.stakeMoves ? std::min(outcome.reward, changes[1 - side].coinsBefore)
                                      : outcome.reward;
      change.scoreChange = outcome.scoreStep;
    } else if (outcome.winner >= 0) {
      coinChange = -std::min(outcome.reward, change.coinsBefore);
      // The loss stops at the score held: a step of 20 against a score of 8 takes 8. A draw
      // reaches neither branch and changes nothing.
      change.scoreChange = -std::min<int64_t>(outcome.scoreStep, score);
    }
    change.coinsAfter = coins.Change(player, coinChange);
    change.scoreAfter = score + change.scoreChange;
    db_.Prepare(std::string("UPDATE players SET ") + scoreColumn + " = ?1 WHERE id = ?2")
        .Bind(1, change.scoreAfter)
        .Bind(2, player)
        .Run();
    // The order matters: a draw counts as such even with a leaver set, and "escapes" applies only
    // to a side that did not win.
    const char* tally = outcome.winner < 0       ? "draws"
                        : outcome.winner == side ? "wins"
                        : outcome.leaver == side ? "escapes"
                                                 : "losses";
    Tally(player, tally);
  }
  db_.Prepare(
         "UPDATE game_records SET moves = ?1, result = ?2, winner = ?3, "
         "ended_at = strftime('%s') WHERE id = ?4")
      .Bind(1, JToken::Create(outcome.moves)->ToString())
      .Bind(2, outcome.result)
      .Bind(3, outcome.winner)
      .Bind(4, outcome.recordId)
      .Run();
  // Stores the changes after capping, not the nominal reward and step, so a later restore gives
  // back exactly what was lost.
  db_.Prepare(
         "INSERT INTO desk_history (desk_id, record_id, red_id, black_id, result, winner, "
         "red_coin_change, black_coin_change, red_score_change, black_score_change, ended_at) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, strftime('%s'))")
      .Bind(1, outcome.deskId)
      .Bind(2, outcome.recordId)
      .Bind(3, outcome.players[0])
      .Bind(4, outcome.players[1])
      .Bind(5, outcome.result)
      .Bind(6, outcome.winner)
      .Bind(7, changes[0].coinsAfter - changes[0].coinsBefore)
      .Bind(8, changes[1].coinsAfter - changes[1].coinsBefore)
      .Bind(9, changes[0].scoreChange)
      .Bind(10, changes[1].scoreChange)
      .Run();
  return changes;
}

}  // namespace xq::server
