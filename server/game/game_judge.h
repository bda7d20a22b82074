#pragma once

#include <string>
#include <vector>

#include "engine/position.h"

namespace xq::server {

// How a game ended, as the client's `GameResult` numbers it.
enum class GameResult { None = 0, Mate = 1, Draw = 2, Timeout = 3, GiveUp = 4, Leave = 5 };

struct Ruling {
  GameResult result = GameResult::None;
  int winner = -1;  // side, -1 for none
};

// The authority on one game's moves: the position after every accepted move and the rulings
// that end a game without a player's word (mate, no attacking piece, the move limit,
// repetitions). Sides: 0 red, 1 black.
class GameJudge {
 public:
  explicit GameJudge(std::string startFen = std::string(engine::CChessPosition::START_FEN));

  int SideToMove() const { return pos_.sdPlayer; }
  const std::vector<int>& Moves() const { return moves_; }
  const std::string& StartFen() const { return startFen_; }
  // Made when legal for the side to move (its own king not left attacked); else nothing.
  bool TryMove(int mv);
  // The ruling on the position after the last move.
  Ruling Judge();
  // Takes back the last move; false when none is left.
  bool TakeBack();
  // The engine's move for the side to move at that depth; 0 when it has none.
  int Search(int depth);

 private:
  bool OnlyDefendersLeft() const;
  bool MoveLimitReached() const;

  std::string startFen_;
  engine::CChessPosition pos_;
  std::vector<int> moves_;
};

}  // namespace xq::server
