#include "bench/perft.h"

#include <vector>

namespace engine {

namespace {

std::uint64_t Count(CChessPosition& pos, int depth, MoveList* buffers) {
  MoveList& moves = buffers[depth];
  pos.GenerateMoves(moves);
  std::uint64_t nodes = 0;
  if (depth == 1) {
    // A move is accepted exactly when it leaves the mover's king safe: test that on the board
    // alone, without the rest of makeMove.
    for (int mv : moves) {
      pos.movePiece(mv);
      if (!pos.Checked()) ++nodes;
      pos.undoMovePiece();
    }
    return nodes;
  }
  for (int mv : moves) {
    if (!pos.makeMove(mv)) continue;
    nodes += Count(pos, depth - 1, buffers);
    pos.UndoMakeMove();
  }
  return nodes;
}

}  // namespace

std::uint64_t Perft(CChessPosition& pos, int depth) {
  if (depth <= 0) return 1;
  std::vector<MoveList> buffers(static_cast<std::size_t>(depth) + 1);
  return Count(pos, depth, buffers.data());
}

}  // namespace engine
