#include "engine/search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/chess_util.h"

namespace engine {

namespace {

using D = CChessDef;

// What probeHash returns without a usable entry. Every score a searched node can have is above
// it (being mated at distance d scores d - MATE_VALUE, and d is at least 1 below the root).
constexpr int kHashMiss = -D::MATE_VALUE;

std::int64_t Truncated(double millis) {
  return static_cast<std::int64_t>(std::trunc(millis));
}

}  // namespace

CChessSearch::CChessSearch(CChessPosition& position, int hashLevel, MillisClock clock,
                           RandomSource& random)
    : pos(position), clock_(std::move(clock)), random_(random) {
  if (hashLevel < 0 || hashLevel > kMaxHashLevel) {
    throw std::out_of_range("hash level " + std::to_string(hashLevel) + " is outside 0.." +
                            std::to_string(kMaxHashLevel));
  }
  hashTable_.resize(std::size_t{1} << hashLevel);
  hashMask_ = static_cast<std::uint32_t>(hashTable_.size() - 1);
  plyMoves_.resize(LIMIT_DEPTH + 1);
}

int CChessSearch::searchMain(int depth, int millis) {
  mvResult = pos.bookMove(random_);
  depthResult = 0;
  vlResult = 0;
  if (mvResult != 0 && pos.makeMove(mvResult)) {
    const bool repeats = pos.repStatus(3) != 0;
    pos.UndoMakeMove();
    if (!repeats) return mvResult;
  }

  std::fill(hashTable_.begin(), hashTable_.end(), HashData{});
  for (auto& pair : killerTable_) pair = {0, 0};
  historyTable_.fill(0);
  mvResult = 0;
  allNodes = 0;
  allMillis = 0;
  pos.distance = 0;
  const double startTime = GetCurrentTime();

  for (int i = 1; i <= depth; ++i) {
    const double t0 = GetCurrentTime();
    const int vl = searchRoot(i, startTime, millis);
    depthResult = i;
    vlResult = vl;
    if (vl > D::WIN_VALUE || vl < -D::WIN_VALUE) break;
    if (allMillis > millis) break;
    const std::int64_t iteration =
        Truncated(GetCurrentTime() - startTime) - Truncated(t0 - startTime);
    // Start another iteration only when it is likely to end inside twice the budget.
    if (allMillis + 6 * iteration > 2 * std::int64_t{millis}) break;
  }
  return mvResult;
}

int CChessSearch::searchRoot(int depth, double startTime, int millis) {
  int vlBest = -D::MATE_VALUE;
  bool first = true;
  MoveSort sort(mvResult, pos, killerTable_, historyTable_, plyMoves_[0]);
  for (int mv = sort.next(); mv != 0; mv = sort.next()) {
    if (!pos.makeMove(mv)) continue;
    const int newDepth = pos.inCheck() ? depth : depth - 1;
    int vl;
    if (first) {
      vl = -searchFull(-D::MATE_VALUE, D::MATE_VALUE, newDepth, true);
      first = false;
    } else {
      vl = -searchFull(-vlBest - 1, -vlBest, newDepth, false);
      if (vl > vlBest) vl = -searchFull(-D::MATE_VALUE, -vlBest, newDepth, true);
    }
    pos.UndoMakeMove();
    if (vl > vlBest) {
      mvResult = mv;
      vlBest = vl;
      // A little noise on the scores of root moves varies the play between games with equal
      // positions; mate scores are exact and keep none. Only a repetition may score exactly the
      // draw value (evaluate() keeps off it as well), so noise that lands there is moved off.
      if (vl > -D::WIN_VALUE && vl < D::WIN_VALUE) {
        const auto r1 = random_.Range(0, RANDOMNESS);
        const auto r2 = random_.Range(0, RANDOMNESS);
        vlBest = static_cast<int>(vl + r1 - r2);
        if (vlBest == pos.drawValue()) --vlBest;
      }
    }
    allMillis = Truncated(GetCurrentTime() - startTime);
    if (allMillis > millis) break;
  }
  if (mvResult != 0) setBestMove(mvResult, depth);
  return vlBest;
}

int CChessSearch::searchFull(int vlAlpha_, int vlBeta, int depth, bool noNull) {
  if (depth <= 0) return searchQuiesc(vlAlpha_, vlBeta);
  ++allNodes;
  int vl = pos.mateValue();
  if (vl >= vlBeta) return vl;
  const int rep = pos.repStatus(1);
  if (rep > 0) return pos.repValue(rep);
  int mvHash = 0;
  vl = probeHash(vlAlpha_, vlBeta, depth, mvHash);
  if (vl != kHashMiss) return vl;
  if (pos.distance == LIMIT_DEPTH) return pos.evaluate();

  if (!noNull && !pos.inCheck() && pos.nullOkay()) {
    pos.nullMove();
    vl = -searchFull(-vlBeta, 1 - vlBeta, depth - NULL_DEPTH - 1, true);
    pos.undoNullMove();
    // With little material left, every real move may be worse than passing, and then the pass
    // proves nothing: unless the side to move keeps plenty of material (nullSafe), a shallower
    // search without the pass must confirm the cut.
    if (vl >= vlBeta &&
        (pos.nullSafe() || searchFull(vlAlpha_, vlBeta, depth - NULL_DEPTH, true) >= vlBeta)) {
      return vl;
    }
  }

  int vlAlpha = vlAlpha_;
  int flag = HASH_ALPHA;
  int vlBest = -D::MATE_VALUE;
  int mvBest = 0;
  bool first = true;
  MoveSort sort(mvHash, pos, killerTable_, historyTable_, plyMoves_[pos.distance]);
  for (int mv = sort.next(); mv != 0; mv = sort.next()) {
    if (!pos.makeMove(mv)) continue;
    const int newDepth = pos.inCheck() || sort.singleReply ? depth : depth - 1;
    if (first) {
      vl = -searchFull(-vlBeta, -vlAlpha, newDepth, false);
      first = false;
    } else {
      vl = -searchFull(-vlAlpha - 1, -vlAlpha, newDepth, false);
      if (vl > vlAlpha && vl < vlBeta) vl = -searchFull(-vlBeta, -vlAlpha, newDepth, false);
    }
    pos.UndoMakeMove();
    if (vl > vlBest) {
      vlBest = vl;
      if (vl >= vlBeta) {
        flag = HASH_BETA;
        mvBest = mv;
        break;
      }
      if (vl > vlAlpha) {
        vlAlpha = vl;
        flag = HASH_PV;
        mvBest = mv;
      }
    }
  }
  if (vlBest == -D::MATE_VALUE) return pos.mateValue();
  recordHash(flag, vlBest, depth, mvBest);
  if (mvBest != 0) setBestMove(mvBest, depth);
  return vlBest;
}

int CChessSearch::searchQuiesc(int vlAlpha_, int vlBeta) {
  ++allNodes;
  int vl = pos.mateValue();
  if (vl >= vlBeta) return vl;
  const int rep = pos.repStatus(1);
  if (rep > 0) return pos.repValue(rep);
  if (pos.distance == LIMIT_DEPTH) return pos.evaluate();

  int vlAlpha = vlAlpha_;
  int vlBest = -D::MATE_VALUE;
  MoveList& moves = plyMoves_[pos.distance];
  if (pos.inCheck()) {
    pos.GenerateMoves(moves);
    SortByHistory(moves, pos, historyTable_);
  } else {
    vl = pos.evaluate();
    if (vl > vlBest) {
      if (vl >= vlBeta) return vl;
      vlBest = vl;
      vlAlpha = std::max(vl, vlAlpha);
    }
    pos.GenerateMoves(moves, true);
    shellSort(moves.mvs.data(), moves.vls.data(), moves.size);
    // Captures worth little (less still when they land in our own half) are not searched.
    for (int i = 0; i < moves.size; ++i) {
      const int limit =
          CChessUtil::HOME_HALF(CChessUtil::DST(moves.mvs[i]), pos.sdPlayer) ? 20 : 10;
      if (moves.vls[i] < limit) {
        moves.size = i;
        break;
      }
    }
  }
  for (int i = 0; i < moves.size; ++i) {
    if (!pos.makeMove(moves.mvs[i])) continue;
    vl = -searchQuiesc(-vlBeta, -vlAlpha);
    pos.UndoMakeMove();
    if (vl > vlBest) {
      if (vl >= vlBeta) return vl;
      vlBest = vl;
      vlAlpha = std::max(vl, vlAlpha);
    }
  }
  return vlBest == -D::MATE_VALUE ? pos.mateValue() : vlBest;
}

int CChessSearch::probeHash(int vlAlpha, int vlBeta, int depth, int& mv) {
  const HashData& hash = getHashItem();
  if (hash.zobristLock != pos.zobristLock) {
    mv = 0;
    return kHashMiss;
  }
  mv = hash.mv;
  int vl = hash.vl;
  bool mate = false;
  // Mate scores are stored counted from the node (see recordHash); read back they count from the
  // root again. Scores between WIN_VALUE and BAN_VALUE come from a perpetual-check ban and the
  // draw value from a repetition: both depend on the path, not the position, so they are unused.
  if (vl > D::WIN_VALUE) {
    if (vl <= D::BAN_VALUE) return kHashMiss;
    vl -= pos.distance;
    mate = true;
  } else if (vl < -D::WIN_VALUE) {
    if (vl >= -D::BAN_VALUE) return kHashMiss;
    vl += pos.distance;
    mate = true;
  } else if (vl == pos.drawValue()) {
    return kHashMiss;
  }
  if (!mate && hash.depth < depth) return kHashMiss;
  if (hash.flag == HASH_BETA) return vl >= vlBeta ? vl : kHashMiss;
  if (hash.flag == HASH_ALPHA) return vl <= vlAlpha ? vl : kHashMiss;
  return vl;
}

void CChessSearch::recordHash(int flag, int vl, int depth, int mv) {
  HashData& hash = getHashItem();
  if (hash.depth > depth) return;
  // A mate score counts plies from the root; stored counted from this node, it stays right when
  // the position is reached again at another distance. Path-dependent scores (a ban, a draw) are
  // kept only for their move.
  int stored = vl;
  if (vl > D::WIN_VALUE) {
    if (mv == 0 && vl <= D::BAN_VALUE) return;
    stored = vl + pos.distance;
  } else if (vl < -D::WIN_VALUE) {
    if (mv == 0 && vl >= -D::BAN_VALUE) return;
    stored = vl - pos.distance;
  } else if (vl == pos.drawValue() && mv == 0) {
    return;
  }
  hash.flag = static_cast<std::uint8_t>(flag);
  hash.depth = depth;
  hash.vl = static_cast<std::int16_t>(stored);
  hash.mv = static_cast<std::uint16_t>(mv);
  hash.zobristLock = pos.zobristLock;
}

void CChessSearch::setBestMove(int mv, int depth) {
  int& history = historyTable_[pos.historyIndex(mv)];
  // Saturate: a long search must not overflow the counter.
  history =
      static_cast<int>(std::min<std::int64_t>(INT_MAX, history + std::int64_t{depth} * depth));
  auto& killers = killerTable_[pos.distance];
  if (killers[0] != mv) {
    killers[1] = killers[0];
    killers[0] = mv;
  }
}

}  // namespace engine
