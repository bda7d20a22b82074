#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/position.h"

namespace endgame {

// Proves forced mates by exhaustive full-width search: every move of both sides, no null move,
// book or noise. "Mate" is what the table rules: the side to move has no legal move. Results
// are cached per position and move count, so one prover should serve one family of positions.
class MateProver {
 public:
  // Whether the side to move mates within `moves` of its own moves against every defence.
  bool MatesWithin(engine::CChessPosition& pos, int moves);

  // The exact number of moves to mate, or 0 when there is none within `limit`.
  int MateDistance(engine::CChessPosition& pos, int limit);

  // The line of an exact mate in `moves`: at each step the first move (in generation order) that
  // keeps the mate, and the defence that holds out longest (ties by generation order). The
  // position is left as it was given. Odd length; the defender is mated at its end.
  std::vector<int> Line(engine::CChessPosition& pos, int moves);

  std::int64_t nodes() const { return nodes_; }

 private:
  // After the attacker's move: whether every defence loses within `moves` more attacker moves
  // (counting the one just made as the first).
  bool DefenceLoses(engine::CChessPosition& pos, int moves);

  // Per position: the largest move count known to fail and the smallest known to mate.
  struct Known {
    std::int8_t fails = 0;
    std::int8_t mates = 127;
  };
  std::unordered_map<std::uint64_t, Known> known_;
  std::int64_t nodes_ = 0;
};

}  // namespace endgame
