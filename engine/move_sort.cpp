/*
 * Decides the order in which a node's moves are tried. Outside check, MoveSort works in phases, so
 * a cutoff on the hash move or a killer saves generating the rest. In check, the constructor
 * generates, filters and sorts everything at once. next() reads the live position, so each move
 * tried must be undone before the next call.
 */
#include "engine/move_sort.h"

#include <climits>

namespace engine {

namespace {

// The leading 0 is never used as a gap; it only lets the step search start at index 1.
constexpr int kShellStep[] = {0, 1, 4, 13, 40, 121, 364, 1093};
constexpr int kShellSteps = sizeof(kShellStep) / sizeof(kShellStep[0]);

}  // namespace

void shellSort(int* mvs, int* vls, int size) {
  if (size < 2) return;
  int k = 1;
  // Past the last step (more moves than any game position has) start from the largest one.
  while (k < kShellSteps && kShellStep[k] < size) ++k;
  // For 30 moves the search stops at 40, so the passes use gaps 13, 4 and 1.
  for (--k; k > 0; --k) {
    const int step = kShellStep[k];
    for (int i = step; i < size; ++i) {
      const int mv = mvs[i];
      const int vl = vls[i];
      int j = i - step;
      for (; j >= 0 && vl > vls[j]; j -= step) {
        mvs[j + step] = mvs[j];
        vls[j + step] = vls[j];
      }
      mvs[j + step] = mv;
      vls[j + step] = vl;
    }
  }
}

MoveSort::MoveSort(int mvHash, CChessPosition& pos, const KillerTable& killerTable,
                   const HistoryTable& historyTable, MoveList& buffer)
    : pos_(pos), historyTable_(historyTable), moves_(buffer) {
  if (pos.inCheck()) {
    phase_ = PHASE_REST;
    pos.GenerateMoves(moves_);
    int kept = 0;
    for (int i = 0; i < moves_.size; ++i) {
      const int mv = moves_.mvs[i];
      // makeMove refuses a move that leaves the king in check, so the survivors are fully legal
      // and their count can set singleReply.
      if (!pos.makeMove(mv)) continue;
      pos.UndoMakeMove();
      moves_.mvs[kept] = mv;
      moves_.vls[kept] = mv == mvHash ? INT_MAX : historyTable[pos.historyIndex(mv)];
      ++kept;
    }
    moves_.size = kept;
    shellSort(moves_.mvs.data(), moves_.vls.data(), kept);
    singleReply = kept == 1;
    return;
  }
  // Two positions can share a hash entry, so its move may not even be pseudo-legal here.
  mvHash_ = pos.legalMove(mvHash) ? mvHash : 0;
  // Killers come from other positions at this distance, so next() tests them with legalMove before
  // returning them. The distance must be below kLimitDepth.
  mvKiller1_ = killerTable[pos.distance][0];
  mvKiller2_ = killerTable[pos.distance][1];
}

void SortByHistory(MoveList& moves, const CChessPosition& pos, const HistoryTable& history) {
  for (int i = 0; i < moves.size; ++i) moves.vls[i] = history[pos.historyIndex(moves.mvs[i])];
  shellSort(moves.mvs.data(), moves.vls.data(), moves.size);
}

int MoveSort::next() {
  switch (phase_) {
    case PHASE_HASH:
      phase_ = PHASE_KILLER_1;
      if (mvHash_ != 0) return mvHash_;
      [[fallthrough]];
    case PHASE_KILLER_1:
      phase_ = PHASE_KILLER_2;
      if (mvKiller1_ != 0 && mvKiller1_ != mvHash_ && pos_.legalMove(mvKiller1_)) return mvKiller1_;
      [[fallthrough]];
    case PHASE_KILLER_2:
      phase_ = PHASE_GEN_MOVES;
      if (mvKiller2_ != 0 && mvKiller2_ != mvHash_ && pos_.legalMove(mvKiller2_)) return mvKiller2_;
      [[fallthrough]];
    case PHASE_GEN_MOVES:
      phase_ = PHASE_REST;
      pos_.GenerateMoves(moves_);
      SortByHistory(moves_, pos_, historyTable_);
      index_ = 0;
      [[fallthrough]];
    default:
      while (index_ < moves_.size) {
        const int mv = moves_.mvs[index_++];
        // Skips moves handled in earlier phases. When in check these three fields are still 0, so
        // nothing is dropped and the hash move leads through its INT_MAX value.
        if (mv != mvHash_ && mv != mvKiller1_ && mv != mvKiller2_) return mv;
      }
      return 0;
  }
}

}  // namespace engine
