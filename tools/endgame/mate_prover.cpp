/*
 * Proves mates by two functions that call each other: MatesWithin needs one attacking move that
 * works, DefenceLoses needs every defence to fail. The move count drops by one per round, which
 * bounds the recursion, and known_ keeps what was learned between calls. MateDistance and Line
 * build on them, and all of them play on the caller's position and take their moves back.
 */
#include "tools/endgame/mate_prover.h"

#include "engine/move_list.h"

namespace endgame {

namespace {

std::uint64_t KeyOf(const engine::CChessPosition& pos) {
  // The inner casts to 32 bits come first so that a negative lock cannot sign-extend over the
  // key's half.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pos.zobristKey)) << 32) |
         static_cast<std::uint32_t>(pos.zobristLock);
}

}  // namespace

bool MateProver::MatesWithin(engine::CChessPosition& pos, int moves) {
  if (moves < 1) return false;
  // A new entry starts with fails 0 and mates 127, so it answers nothing. With fails 2 and mates
  // 4, asking for 2 gives false and 4 gives true; just 3 is searched.
  Known& seen = known_[KeyOf(pos)];
  if (moves <= seen.fails) return false;
  if (moves >= seen.mates) return true;
  ++nodes_;
  engine::MoveList list;
  pos.GenerateMoves(list);
  bool mates = false;
  for (int mv : list) {
    // A refused move is skipped without an undo; a move that was made is taken back before the
    // loop can end.
    if (!pos.makeMove(mv)) continue;
    mates = DefenceLoses(pos, moves);
    pos.UndoMakeMove();
    if (mates) break;
  }
  // Map entries stay where they are when the map grows, so `seen` is still this position's.
  if (mates) {
    if (moves < seen.mates) seen.mates = static_cast<std::int8_t>(moves);
  } else if (moves > seen.fails) {
    seen.fails = static_cast<std::int8_t>(moves);
  }
  return mates;
}

bool MateProver::DefenceLoses(engine::CChessPosition& pos, int moves) {
  ++nodes_;
  if (moves == 1) return pos.isMate();
  engine::MoveList list;
  pos.GenerateMoves(list);
  for (int mv : list) {
    if (!pos.makeMove(mv)) continue;
    const bool mated = MatesWithin(pos, moves - 1);
    pos.UndoMakeMove();
    if (!mated) return false;
  }
  // Also reached when there was no legal defence, so a mate sooner than `moves` counts.
  return true;
}

int MateProver::MateDistance(engine::CChessPosition& pos, int limit) {
  // Counting up makes the first success the shortest mate.
  for (int moves = 1; moves <= limit; ++moves) {
    if (MatesWithin(pos, moves)) return moves;
  }
  return 0;
}

std::vector<int> MateProver::Line(engine::CChessPosition& pos, int moves) {
  std::vector<int> line;
  int left = moves;
  while (left > 0) {
    engine::MoveList attacks;
    pos.GenerateMoves(attacks);
    int chosen = 0;
    for (int mv : attacks) {
      if (!pos.makeMove(mv)) continue;
      // The chosen move stays on the board, as the defence is picked from the position after it.
      if (DefenceLoses(pos, left)) {
        chosen = mv;
        break;
      }
      pos.UndoMakeMove();
    }
    if (chosen == 0) break;
    line.push_back(chosen);
    if (pos.isMate()) break;
    engine::MoveList defences;
    pos.GenerateMoves(defences);
    int longest = 0;
    int longestDistance = -1;
    for (int mv : defences) {
      if (!pos.makeMove(mv)) continue;
      const int distance = MateDistance(pos, left - 1);
      pos.UndoMakeMove();
      if (distance > longestDistance) {
        longestDistance = distance;
        longest = mv;
      }
    }
    pos.makeMove(longest);
    line.push_back(longest);
    // The best defence may still lose sooner than the bound, so its real distance is carried on.
    left = longestDistance;
  }
  for (std::size_t i = 0; i < line.size(); ++i) pos.UndoMakeMove();
  return line;
}

}  // namespace endgame
