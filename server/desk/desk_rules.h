#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "server/game/game_clock.h"

namespace xq::server {

// The online desk kinds the server seats, as the client's `OnlineGameMode` numbers them.
// `Stall` desks are seated by the chess stalls, never by mode.
enum class DeskMode { Rank = 1, Normal5 = 2, Normal10 = 3, Normal20 = 4, Stall = 7 };

struct CoinField {
  int64_t reward = 0;    // won by the winner, lost by the loser
  int64_t minCoins = 0;  // the lowest balance let in
  int64_t maxCoins = 0;  // the highest; 0 or below: no limit
};

// What desks read from the packaged tuning table, the same numbers the client shows.
struct DeskRules {
  std::vector<CoinField> fields;  // field 0 first
  int64_t rankCost = 0;           // coins a ranked game needs
  int readyCountDownSeconds = 20;

  // Throws std::runtime_error when the file cannot be read or lacks the coin fields.
  static DeskRules FromPackagedData(const std::filesystem::path& dataFile);
  // The mode of a client's number; none for a kind the server does not seat.
  static std::optional<DeskMode> ModeOf(int64_t number);
  static TimeOption Clock(DeskMode mode);
  // Whether a player with `coins` may sit at that mode's field.
  bool Admits(DeskMode mode, int field, int64_t coins) const;
  int64_t Reward(DeskMode mode, int field) const;
};

}  // namespace xq::server
