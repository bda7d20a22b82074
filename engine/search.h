#pragma once

#include <cstdint>
#include <vector>

#include "engine/clock.h"
#include "engine/move_sort.h"
#include "engine/position.h"
#include "engine/random_source.h"

namespace engine {

// One entry of the search's hash table; all zero when empty. Mate scores are stored relative
// to the node they were found in.
struct HashData {
  std::int32_t zobristLock = 0;
  std::int32_t depth = 0;
  std::int16_t vl = 0;
  std::uint16_t mv = 0;
  std::uint8_t flag = 0;
};

// Finds a move for the side to move of one position: a book move when the book knows the
// position, else an iterative-deepening alpha-beta search within a depth and a soft time budget.
// The position is left as it was given.
class CChessSearch {
 public:
  static constexpr int LIMIT_DEPTH = kLimitDepth;
  static constexpr int NULL_DEPTH = 2;
  static constexpr int RANDOMNESS = 8;
  static constexpr int HASH_ALPHA = 1;
  static constexpr int HASH_BETA = 2;
  static constexpr int HASH_PV = 3;
  static constexpr int kMaxHashLevel = 24;

  // hashLevel 0..kMaxHashLevel gives 2^hashLevel hash entries; other levels throw
  // std::out_of_range. The clock is read for the budget, random for the root noise and the book.
  CChessSearch(CChessPosition& pos, int hashLevel, MillisClock clock = SteadyMillisClock(),
               RandomSource& random = SharedRandomSource());

  // The chosen move, or 0 when the side to move has no move. depth is the deepest iteration,
  // millis the budget in milliseconds.
  int searchMain(int depth, int millis);

  CChessPosition& pos;
  int mvResult = 0;
  std::int64_t allNodes = 0;
  std::int64_t allMillis = 0;
  // The last iteration's depth and score (0 and 0 for a book move).
  int depthResult = 0;
  int vlResult = 0;

 private:
  int searchRoot(int depth, double startTime, int millis);
  int searchFull(int vlAlpha_, int vlBeta, int depth, bool noNull);
  int searchQuiesc(int vlAlpha_, int vlBeta);
  int probeHash(int vlAlpha, int vlBeta, int depth, int& mv);
  void recordHash(int flag, int vl, int depth, int mv);
  HashData& getHashItem() {
    return hashTable_[static_cast<std::uint32_t>(pos.zobristKey) & hashMask_];
  }
  void setBestMove(int mv, int depth);
  double GetCurrentTime() const { return clock_(); }

  MillisClock clock_;
  RandomSource& random_;
  std::vector<HashData> hashTable_;
  std::uint32_t hashMask_;
  KillerTable killerTable_{};
  HistoryTable historyTable_{};
  // One move buffer per distance from the root, so that no node allocates.
  std::vector<MoveList> plyMoves_;
};

}  // namespace engine
