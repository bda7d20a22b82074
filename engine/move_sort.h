#pragma once

#include <array>

#include "engine/move_list.h"
#include "engine/position.h"

namespace engine {

// Killer pairs by distance from the root and history scores by historyIndex.
inline constexpr int kLimitDepth = 8;
using KillerTable = std::array<std::array<int, 2>, kLimitDepth>;
using HistoryTable = std::array<int, 4096>;

// Sorts moves and their values together, highest value first, by gapped insertion passes. Equal
// values keep their order within a pass but not always across passes: the move order, and so
// the engine's play, depends on exactly these passes, so this is no stable sort.
void shellSort(int* mvs, int* vls, int size);

// Values the moves by their history scores and sorts them, best first.
void SortByHistory(MoveList& moves, const CChessPosition& pos, const HistoryTable& history);

// The move order of one searched node: the hash move, the two killers, then every other move
// by history score. In check, only the moves that keep the king safe, all at once.
class MoveSort {
 public:
  static constexpr int PHASE_HASH = 0;
  static constexpr int PHASE_KILLER_1 = 1;
  static constexpr int PHASE_KILLER_2 = 2;
  static constexpr int PHASE_GEN_MOVES = 3;
  static constexpr int PHASE_REST = 4;

  // The moves are kept in buffer, which must outlive the sorter.
  MoveSort(int mvHash, CChessPosition& pos, const KillerTable& killerTable,
           const HistoryTable& historyTable, MoveList& buffer);

  // The next move to try, 0 when none is left.
  int next();

  bool singleReply = false;

 private:
  CChessPosition& pos_;
  const HistoryTable& historyTable_;
  MoveList& moves_;
  int mvHash_ = 0;
  int mvKiller1_ = 0;
  int mvKiller2_ = 0;
  int phase_ = PHASE_HASH;
  int index_ = 0;
};

}  // namespace engine
