/*
 * Scores a position for the side to move, from the running piece-square totals, the distance from
 * the root and the move history. Mate and ban scores rise with distance, so a loss further away
 * counts as less bad.
 */
#include "engine/chess_def.h"
#include "engine/position.h"

namespace engine {

namespace {
using D = CChessDef;
}  // namespace

int CChessPosition::evaluate() const {
  int vl = (sdPlayer == 0 ? vlWhite - vlBlack : vlBlack - vlWhite) + D::ADVANCED_VALUE;
  // A static score never equals the draw score, so a stored draw score always means a repetition.
  return vl == drawValue() ? vl - 1 : vl;
}

int CChessPosition::mateValue() const {
  return distance - D::MATE_VALUE;
}

int CChessPosition::banValue() const {
  return distance - D::BAN_VALUE;
}

// The sign alternates with distance, so a draw is worth -20 to the side that moves at distance 0,
// whichever side is scoring it.
int CChessPosition::drawValue() const {
  return (distance & 1) == 0 ? -D::DRAW_VALUE : D::DRAW_VALUE;
}

bool CChessPosition::nullOkay() const {
  return (sdPlayer == 0 ? vlWhite : vlBlack) > D::NULL_OKAY_MARGIN;
}

bool CChessPosition::nullSafe() const {
  return (sdPlayer == 0 ? vlWhite : vlBlack) > D::NULL_SAFE_MARGIN;
}

// Walks back from the opponent's last move until a capture, a null move or the sentinel. Keys are
// compared at the mover's own entries only, since keyList holds the key from before each move.
int CChessPosition::repStatus(int recur_) const {
  bool ownSide = false;
  bool ownChecks = true;
  bool oppChecks = true;
  for (std::size_t index = mvList.size() - 1; mvList[index] > 0 && pcList[index] == 0; --index) {
    if (ownSide) {
      ownChecks = ownChecks && chkList[index] != 0;
      if (keyList[index] == zobristKey && --recur_ == 0) {
        return REP_FOUND | (ownChecks ? REP_OWN_CHECKS : 0) | (oppChecks ? REP_OPP_CHECKS : 0);
      }
    } else {
      oppChecks = oppChecks && chkList[index] != 0;
    }
    ownSide = !ownSide;
  }
  return 0;
}

int CChessPosition::repValue(int vlRep) const {
  // If both sides checked throughout, the two terms cancel to 0 and the result is a draw.
  const int vl = ((vlRep & REP_OWN_CHECKS) != 0 ? banValue() : 0) +
                 ((vlRep & REP_OPP_CHECKS) != 0 ? -banValue() : 0);
  return vl == 0 ? drawValue() : vl;
}

}  // namespace engine
