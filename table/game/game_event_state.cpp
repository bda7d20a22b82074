/*
 * Maps a game mode to a newly made hook object that the caller owns; modes without a case get the
 * plain one.
 */
#include "table/game/game_event_state.h"

namespace xq {

std::unique_ptr<GameEventState> MakeGameEventState(GameMode mode) {
  switch (mode) {
    case GameMode::LocalAi:
    case GameMode::LocalPvp:
      return std::make_unique<LocalGameEventState>();
    case GameMode::LocalEndGame:
    case GameMode::DailyEndGame:
      return std::make_unique<EndGameEventState>();
    default:
      return std::make_unique<GameEventState>();
  }
}

}  // namespace xq
