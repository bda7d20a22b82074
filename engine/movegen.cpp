/*
 * Generates, tests, makes and takes back moves on the 16 x 16 board. GenerateMoves and legalMove
 * know how pieces move but not whether the mover's king ends up attacked; makeMove settles that by
 * playing the move and calling Checked(). mvList, pcList, keyList and chkList grow and shrink
 * together, one entry per move made, and repetition detection reads them in step. Each makeMove
 * that returns true needs one UndoMakeMove, and each nullMove one undoNullMove.
 */
#include "engine/chess_util.h"
#include "engine/position.h"

namespace engine {

namespace {

using U = CChessUtil;
using D = CChessDef;

// Ordering value subtracted for the capturing piece, by type.
constexpr int kLva[7] = {5, 1, 1, 1, 4, 4, 2};

}  // namespace

// Expects a piece of the side to move on sqSrc. With kCaptures only captures are pushed, with an
// ordering value; otherwise captures and quiet moves are both pushed with value 0.
template <bool kCaptures>
void CChessPosition::GenerateFrom(int sqSrc, MoveList& out) const {
  const int own = U::SIDE_TAG(sdPlayer);
  const int opp = U::OPP_SIDE_TAG(sdPlayer);
  const int type = squares[sqSrc] - own;
  const int lva = kLva[type];
  auto tryDst = [&](int sqDst) {
    const int pcDst = squares[sqDst];
    if constexpr (kCaptures) {
      // A pawn taking a rook scores 40 - 2 = 38, a rook taking a pawn 20 - 4 = 16.
      if (pcDst & opp) out.push(U::MOVE(sqSrc, sqDst), U::MVV_LVA(pcDst, lva));
    } else {
      if ((pcDst & own) == 0) out.push(U::MOVE(sqSrc, sqDst));
    }
  };
  switch (type) {
    case D::PIECE_KING:
      for (int delta : D::KING_DELTA) {
        if (U::IN_FORT(sqSrc + delta)) tryDst(sqSrc + delta);
      }
      break;
    case D::PIECE_ADVISOR:
      for (int delta : D::ADVISOR_DELTA) {
        if (U::IN_FORT(sqSrc + delta)) tryDst(sqSrc + delta);
      }
      break;
    case D::PIECE_BISHOP:
      for (int delta : D::ADVISOR_DELTA) {
        const int eye = sqSrc + delta;
        // A bishop set up off its points could jump off the board; the edge test stops that.
        if (U::IN_BOARD(eye) && U::HOME_HALF(eye, sdPlayer) && squares[eye] == 0 &&
            U::IN_BOARD(eye + delta)) {
          tryDst(eye + delta);
        }
      }
      break;
    case D::PIECE_KNIGHT:
      for (int i = 0; i < 4; ++i) {
        // A piece on the adjacent square blocks both jumps of the row. A neighbour off the board
        // reads as empty, so only the destination needs a board test.
        if (squares[sqSrc + D::KING_DELTA[i]] != 0) continue;
        for (int delta : D::KNIGHT_DELTA[i]) {
          if (U::IN_BOARD(sqSrc + delta)) tryDst(sqSrc + delta);
        }
      }
      break;
    case D::PIECE_ROOK:
      for (int delta : D::KING_DELTA) {
        for (int sq = sqSrc + delta; U::IN_BOARD(sq); sq += delta) {
          const int pc = squares[sq];
          if (pc == 0) {
            if constexpr (!kCaptures) out.push(U::MOVE(sqSrc, sq));
            continue;
          }
          if (pc & opp) tryDst(sq);
          break;
        }
      }
      break;
    case D::PIECE_CANNON:
      for (int delta : D::KING_DELTA) {
        int sq = sqSrc + delta;
        for (; U::IN_BOARD(sq) && squares[sq] == 0; sq += delta) {
          if constexpr (!kCaptures) out.push(U::MOVE(sqSrc, sq));
        }
        if (!U::IN_BOARD(sq)) continue;
        // The first piece met is the screen, whichever side owns it. The next piece beyond it is
        // the only one the cannon can take.
        for (sq += delta; U::IN_BOARD(sq); sq += delta) {
          const int pc = squares[sq];
          if (pc == 0) continue;
          if (pc & opp) tryDst(sq);
          break;
        }
      }
      break;
    case D::PIECE_PAWN: {
      const int forward = U::SQUARE_FORWARD(sqSrc, sdPlayer);
      if (U::IN_BOARD(forward)) tryDst(forward);
      // A pawn may step sideways only once it has crossed the river; it never moves backwards.
      if (U::AWAY_HALF(sqSrc, sdPlayer)) {
        if (U::IN_BOARD(sqSrc - 1)) tryDst(sqSrc - 1);
        if (U::IN_BOARD(sqSrc + 1)) tryDst(sqSrc + 1);
      }
      break;
    }
    default:
      break;
  }
}

void CChessPosition::GeneratePieceMove(int sqSrc, MoveList& out, bool captures) const {
  if (!U::IN_BOARD(sqSrc) || (squares[sqSrc] & U::SIDE_TAG(sdPlayer)) == 0) return;
  if (captures) {
    GenerateFrom<true>(sqSrc, out);
  } else {
    GenerateFrom<false>(sqSrc, out);
  }
}

void CChessPosition::GenerateMoves(MoveList& out, bool captures) const {
  out.clear();
  const int own = U::SIDE_TAG(sdPlayer);
  // Only the playing area can hold pieces; its squares are visited in ascending order.
  for (int y = D::RANK_TOP; y <= D::RANK_BOTTOM; ++y) {
    for (int sq = U::COORD_XY(D::FILE_LEFT, y); sq <= U::COORD_XY(D::FILE_RIGHT, y); ++sq) {
      if ((squares[sq] & own) == 0) continue;
      if (captures) {
        GenerateFrom<true>(sq, out);
      } else {
        GenerateFrom<false>(sq, out);
      }
    }
  }
}

bool CChessPosition::Movable(int mv) const {
  // The upper limit keeps the destination, mv >> 8, within 0..255, so both squares can index the
  // board.
  if (mv < 1 || mv > 65535) return false;
  const int sqSrc = U::SRC(mv);
  const int sqDst = U::DST(mv);
  const int own = U::SIDE_TAG(sdPlayer);
  return U::IN_BOARD(sqSrc) && U::IN_BOARD(sqDst) && (squares[sqSrc] & own) != 0 &&
         (squares[sqDst] & own) == 0;
}

bool CChessPosition::legalMove(int mv) const {
  // Moves arrive from the server, desk move lists and book rows: anything off the board or
  // without a piece of the side to move is refused before a square is read.
  if (!Movable(mv)) return false;
  const int sqSrc = U::SRC(mv);
  const int sqDst = U::DST(mv);
  const int type = squares[sqSrc] - U::SIDE_TAG(sdPlayer);
  switch (type) {
    case D::PIECE_KING:
      return U::IN_FORT(sqDst) && U::KING_SPAN(sqSrc, sqDst);
    case D::PIECE_ADVISOR:
      return U::IN_FORT(sqDst) && U::ADVISOR_SPAN(sqSrc, sqDst);
    case D::PIECE_BISHOP:
      return U::SAME_HALF(sqSrc, sqDst) && U::BISHOP_SPAN(sqSrc, sqDst) &&
             squares[U::BISHOP_PIN(sqSrc, sqDst)] == 0;
    case D::PIECE_KNIGHT: {
      // KNIGHT_PIN returns sqSrc itself when the squares are not a knight jump apart, so that case
      // has to be refused explicitly.
      const int pin = U::KNIGHT_PIN(sqSrc, sqDst);
      return pin != sqSrc && squares[pin] == 0;
    }
    case D::PIECE_PAWN:
      // A sideways step stays in the same half, so testing the destination here agrees with the
      // generator's test of the source.
      if (U::AWAY_HALF(sqDst, sdPlayer) && (sqDst == sqSrc - 1 || sqDst == sqSrc + 1)) return true;
      return sqDst == U::SQUARE_FORWARD(sqSrc, sdPlayer);
    case D::PIECE_ROOK:
    case D::PIECE_CANNON: {
      int delta;
      if (U::SAME_RANK(sqSrc, sqDst)) {
        delta = sqDst < sqSrc ? -1 : 1;
      } else if (U::SAME_FILE(sqSrc, sqDst)) {
        delta = sqDst < sqSrc ? -16 : 16;
      } else {
        return false;
      }
      int sq = sqSrc + delta;
      while (sq != sqDst && squares[sq] == 0) sq += delta;
      // Nothing stands between the squares: a rook may move or capture, a cannon may only move to
      // an empty square.
      if (sq == sqDst) return squares[sqDst] == 0 || type == D::PIECE_ROOK;
      // From here sq is on the first piece in the way. Only a cannon may pass it, and only to
      // capture, with no second piece before the target.
      if (type != D::PIECE_CANNON || squares[sqDst] == 0) return false;
      for (sq += delta; sq != sqDst && squares[sq] == 0; sq += delta) {
      }
      return sq == sqDst;
    }
    default:
      return false;
  }
}

// Updates the board, scores and keys but not the side to move. The caller must have checked the
// move with Movable.
void CChessPosition::movePiece(int mv) {
  const int sqSrc = U::SRC(mv);
  const int sqDst = U::DST(mv);
  const int pcCaptured = squares[sqDst];
  pcList.push_back(pcCaptured);
  // The captured piece comes off first, while its square still holds it, so that its value and key
  // are removed before the mover overwrites it.
  if (pcCaptured != 0) AddPiece(sqDst, pcCaptured, D::DEL_PIECE);
  const int pc = squares[sqSrc];
  // Removing before adding matters for a king: its count falls to 0 and returns to 1, which makes
  // TrackKing record the new square.
  AddPiece(sqSrc, pc, D::DEL_PIECE);
  AddPiece(sqDst, pc, D::ADD_PIECE);
  mvList.push_back(mv);
}

void CChessPosition::undoMovePiece() {
  const int mv = mvList.back();
  mvList.pop_back();
  const int sqSrc = U::SRC(mv);
  const int sqDst = U::DST(mv);
  const int pc = squares[sqDst];
  AddPiece(sqDst, pc, D::DEL_PIECE);
  AddPiece(sqSrc, pc, D::ADD_PIECE);
  const int pcCaptured = pcList.back();
  pcList.pop_back();
  if (pcCaptured != 0) AddPiece(sqDst, pcCaptured, D::ADD_PIECE);
}

bool CChessPosition::makeMove(int mv) {
  // A move of 0, off the board, from a square without a piece of the mover or onto the
  // mover's own piece would corrupt the board; it is refused like an unsafe one.
  if (!Movable(mv)) return false;
  // Saved before the board changes, because repStatus compares against the key of the position
  // each move was played from.
  const std::int32_t key = zobristKey;
  movePiece(mv);
  // sdPlayer is still the mover here, so this asks whether the move leaves the mover's own king
  // attacked.
  if (Checked()) {
    undoMovePiece();
    return false;
  }
  keyList.push_back(key);
  ChangeSide();
  // After the change of side this records whether the move gives check.
  chkList.push_back(Checked() ? 1 : 0);
  ++distance;
  return true;
}

// Reverses makeMove step by step. A null move must not be taken back here, since its entry names
// no piece to put back.
void CChessPosition::UndoMakeMove() {
  // Nothing made since set-up: nothing to take back (the sentinels stay).
  if (mvList.size() <= 1) return;
  --distance;
  chkList.pop_back();
  ChangeSide();
  keyList.pop_back();
  undoMovePiece();
}

void CChessPosition::nullMove() {
  // The 0 stops repStatus, so no repetition is counted across a null move.
  mvList.push_back(0);
  pcList.push_back(0);
  keyList.push_back(zobristKey);
  ChangeSide();
  chkList.push_back(0);
  ++distance;
}

void CChessPosition::undoNullMove() {
  --distance;
  chkList.pop_back();
  ChangeSide();
  keyList.pop_back();
  pcList.pop_back();
  mvList.pop_back();
}

bool CChessPosition::Checked() const {
  const int king = KingSquare(sdPlayer);
  // Without a king there is nothing to attack, so boards lacking one are never in check.
  if (king == 0) return false;
  const int opp = U::OPP_SIDE_TAG(sdPlayer);
  const int pawn = opp + D::PIECE_PAWN;
  // Enemy pawns attack from the square in front of the king or from beside it, where they have
  // already crossed the river.
  if (squares[U::SQUARE_FORWARD(king, sdPlayer)] == pawn || squares[king - 1] == pawn ||
      squares[king + 1] == pawn) {
    return true;
  }
  const int knight = opp + D::PIECE_KNIGHT;
  for (int i = 0; i < 4; ++i) {
    // A knight's leg seen from the king is the diagonal neighbour, hence ADVISOR_DELTA rather than
    // KING_DELTA.
    if (squares[king + D::ADVISOR_DELTA[i]] != 0) continue;
    for (int delta : D::KNIGHT_CHECK_DELTA[i]) {
      if (squares[king + delta] == knight) return true;
    }
  }
  for (int delta : D::KING_DELTA) {
    int sq = king + delta;
    while (U::IN_BOARD(sq) && squares[sq] == 0) sq += delta;
    if (!U::IN_BOARD(sq)) continue;
    const int first = squares[sq];
    // Two kings facing each other on an open line count as check, which stops either side from
    // exposing them.
    if (first == opp + D::PIECE_ROOK || first == opp + D::PIECE_KING) return true;
    for (sq += delta; U::IN_BOARD(sq); sq += delta) {
      if (squares[sq] == 0) continue;
      if (squares[sq] == opp + D::PIECE_CANNON) return true;
      break;
    }
  }
  return false;
}

// True when no move can be made, whether or not the king is in check. The board is changed while
// trying and restored before returning.
bool CChessPosition::isMate() {
  MoveList moves;
  GenerateMoves(moves);
  for (int mv : moves) {
    if (makeMove(mv)) {
      UndoMakeMove();
      return false;
    }
  }
  return true;
}

}  // namespace engine
