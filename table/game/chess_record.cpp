// A record's moves checked against the game on the table.

#include "table/game/cchess.h"
#include "table/game/game_types.h"

namespace xq {

// The first mvList entry is no move, so its size less one is the index of the next recorded move.
std::optional<int> CChessRecord::NextMove() {
  const CChess* chess = CChess::Ins;
  if (!chess || !MoveList) return std::nullopt;
  const size_t made = chess->Pos.mvList.size() - 1;
  if (made < MoveList->size() && CheckInMove()) return (*MoveList)[made];
  return std::nullopt;
}

// Without a move list any game matches. Otherwise made[i] pairs with entry i - 1, and a longer
// game fails.
bool CChessRecord::CheckInMove() {
  if (!MoveList) return true;
  const CChess* chess = CChess::Ins;
  if (!chess) return false;
  const std::vector<int>& made = chess->Pos.mvList;
  if (made.size() - 1 > MoveList->size()) return false;
  for (size_t i = 1; i < made.size(); ++i) {
    if (made[i] != (*MoveList)[i - 1]) return false;
  }
  return true;
}

}  // namespace xq
