#pragma once
// The per-game hook object through which the game object, the table and the result dialogs
// announce the steps of a game. Every hook does nothing yet; they are where per-mode
// reactions attach.

#include <memory>

#include "table/game/game_types.h"

namespace xq {

class GameEventState {
 public:
  virtual ~GameEventState() = default;
  virtual void firstStep() {}
  virtual void leaveWhilePlaying() {}
  virtual void win() {}
  virtual void lose() {}
  virtual void draw() {}
  virtual void hint() {}
  virtual void restart() {}
  virtual void undo() {}
  virtual void over_ad() {}
  virtual void over_restart() {}
  virtual void over_nextLevel() {}
  virtual void over_close() {}
};

// The variants of local games and of endgames: the hooks where their reactions go; none
// reacts yet, so they keep the plain object's empty hooks.
class LocalGameEventState : public GameEventState {};
class EndGameEventState : public GameEventState {};

// The hook object of a mode: local games, endgames, or the plain one for every other mode.
std::unique_ptr<GameEventState> MakeGameEventState(GameMode mode);

}  // namespace xq
