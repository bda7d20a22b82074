#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>

#include "framework/json/jtoken.h"
#include "server/desk/desk_rules.h"
#include "server/desk/desk_store.h"
#include "server/game/game_clock.h"
#include "server/game/game_judge.h"

namespace xq::server {

// The client's `GameState` numbers.
enum class DeskState { Prepare = 1, Playing = 2, End = 3 };

struct Seat {
  SeatProfile profile;
  bool robot = false;
  bool ready = false;
  bool online = true;
  int side = 0;            // of the running game, or of the next one
  int64_t readyByMs = -1;  // kicked out when not ready by then; -1: no deadline
  int64_t Id() const { return profile.player.id; }
};

// A take-back or draw offer waiting for the opponent's word.
struct Offer {
  enum class Kind { Draw, Undo };
  Kind kind = Kind::Draw;
  int askerSide = 0;
};

// The engine move asked of a human's client for the robot's side.
struct RobotAsk {
  int requestId = 0;
  int64_t answerByMs = 0;
};

struct DeskGame {
  explicit DeskGame(TimeOption option) : clock(option) {}
  GameJudge judge;
  GameClock clock;
  std::optional<Offer> offer;
  std::optional<RobotAsk> robotAsk;
  int64_t startMs = 0;  // the monotonic time the game began
};

// What a chess stall sets for its desk: the clock and the stake the loser pays the winner.
struct StallTerms {
  TimeOption clock;
  int64_t stake = 0;
};

// One desk in memory: two seats (index 0 the one who sat first) and the game they play.
struct Desk {
  int64_t id = 0;
  DeskMode mode = DeskMode::Normal5;
  int field = 0;
  DeskState state = DeskState::Prepare;
  std::array<std::optional<Seat>, 2> seats;
  int gamesPlayed = 0;  // with this pair: sides swap each game
  std::optional<DeskGame> game;
  int64_t recordId = 0;
  int result = 0;
  int winner = -1;
  bool starting = false;   // the record is being opened
  int64_t robotAtMs = -1;  // a lone player gets a robot then; -1: none due
  std::set<int64_t> watchers;
  // Set on a chess stall's desk: the stall seats and unseats; no robot joins and nobody is
  // sent away for not getting ready.
  std::optional<StallTerms> stall;

  int SeatOf(int64_t player) const;
  int SeatCount() const;
  // The seat of a side in the running game (or the next one), -1 when empty.
  int SeatOfSide(int side) const;
  // The desk as the player in `seat` sees it.
  JObjectPtr View(int seat, int64_t nowMs) const;
  JObjectPtr SeatJson(int seat, int64_t nowMs) const;
  // The running desk as the watch list shows it.
  JObjectPtr ListEntry(int64_t nowMs) const;
};

}  // namespace xq::server
