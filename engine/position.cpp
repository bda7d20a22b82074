/*
 * Sets up a position and keeps its derived state current. Piece changes go through AddPiece, which
 * updates the board, the side's piece-square total, both hash values and the king tracking
 * together, so none of them is recomputed during search. ParseFen clears the board, adds pieces,
 * sets the side and then starts a fresh history with SetIrrev.
 */
#include "engine/position.h"

#include <algorithm>

#include "engine/book.h"
#include "engine/chess_util.h"

namespace engine {

namespace {

using U = CChessUtil;
using D = CChessDef;

// Enough history for a long game before the lists grow.
constexpr std::size_t kHistoryReserve = 512;

}  // namespace

CChessPosition::CChessPosition() {
  mvList.reserve(kHistoryReserve);
  pcList.reserve(kHistoryReserve);
  keyList.reserve(kHistoryReserve);
  chkList.reserve(kHistoryReserve);
  // Sentinels; the check entry keeps the four lists the same length even before ParseFen.
  mvList.push_back(0);
  pcList.push_back(0);
  keyList.push_back(0);
  chkList.push_back(0);
  CChessBook::Init();
}

void CChessPosition::clearBoard() {
  sdPlayer = 0;
  squares.fill(0);
  zobristKey = 0;
  zobristLock = 0;
  vlWhite = 0;
  vlBlack = 0;
  kingSq_.fill(0);
  kingCount_.fill(0);
}

// Cuts the history back to its sentinels, so earlier positions no longer count as repetitions.
// Checked() needs the pieces and side already in place.
void CChessPosition::SetIrrev() {
  mvList.assign(1, 0);
  pcList.assign(1, 0);
  keyList.assign(1, 0);
  chkList.assign(1, Checked() ? 1 : 0);
  distance = 0;
}

void CChessPosition::AddPiece(int sq, int pc, bool bDel) {
  squares[sq] = static_cast<std::uint8_t>(bDel ? 0 : pc);
  int row;
  if (pc < 16) {
    row = pc - 8;
    const int v = D::PIECE_VALUE[row][sq];
    vlWhite += bDel ? -v : v;
  } else {
    row = pc - 9;
    // Black reads the table turned around: a rook on square 51 uses entry 203, worth 194. Its hash
    // rows are 7 to 13, after red's 0 to 6.
    const int v = D::PIECE_VALUE[pc - 16][254 - sq];
    vlBlack += bDel ? -v : v;
  }
  // XOR undoes itself, so the same lines serve adding and removing.
  zobristKey ^= kZobrist.keyTable[row][sq];
  zobristLock ^= kZobrist.lockTable[row][sq];
  if ((pc & 7) == D::PIECE_KING) TrackKing(sq, pc, bDel);
}

void CChessPosition::TrackKing(int sq, int pc, bool bDel) {
  const int sd = (pc >> 3) - 1;
  if (!bDel) {
    if (++kingCount_[sd] == 1) kingSq_[sd] = sq;
    return;
  }
  // At 0 the recorded square goes stale, but KingSquare checks the count before using it.
  if (--kingCount_[sd] != 1) return;
  // One of several kings was taken off: find the one left.
  for (int s = 0; s < 256; ++s) {
    if (squares[s] == pc) kingSq_[sd] = s;
  }
}

int CChessPosition::KingSquare(int sd) const {
  if (kingCount_[sd] == 1) return kingSq_[sd];
  if (kingCount_[sd] == 0) return 0;
  const int king = U::SIDE_TAG(sd);
  // With several kings on the board, the one on the lowest square counts.
  for (int sq = 0; sq < 256; ++sq) {
    if (squares[sq] == king) return sq;
  }
  return 0;
}

void CChessPosition::ChangeSide() {
  sdPlayer = 1 - sdPlayer;
  zobristKey ^= PreGen_zobristKeyPlayer;
  zobristLock ^= PreGen_zobristLockPlayer;
}

void CChessPosition::ParseFen(std::string_view fen) {
  clearBoard();
  std::size_t i = 0;
  int x = D::FILE_LEFT;
  int y = D::RANK_TOP;
  for (; i < fen.size(); ++i) {
    const char c = fen[i];
    if (c == ' ') break;
    if (c == '/') {
      x = D::FILE_LEFT;
      if (++y > D::RANK_BOTTOM) break;
    } else if (c >= '1' && c <= '9') {
      // The column is capped at the last file, and a row that is already full stays full.
      if (x < D::FILE_RIGHT) x = std::min(x + (c - '0'), D::FILE_RIGHT);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (x > D::FILE_RIGHT) continue;
      const bool black = c >= 'a';
      const int type = U::CHAR_TO_PIECE(static_cast<char>(black ? c - 'a' + 'A' : c));
      if (type >= 0) AddPiece(U::COORD_XY(x, y), type + (black ? 16 : 8), D::ADD_PIECE);
      // An unknown letter still takes up a square, left empty.
      ++x;
    }
  }
  if (i + 1 < fen.size() && fen[i + 1] == 'b') ChangeSide();
  SetIrrev();
}

std::string CChessPosition::GenerateFen() const {
  std::string fen;
  for (int y = D::RANK_TOP; y <= D::RANK_BOTTOM; ++y) {
    int empty = 0;
    for (int x = D::FILE_LEFT; x <= D::FILE_RIGHT; ++x) {
      const int pc = squares[U::COORD_XY(x, y)];
      if (pc == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += FEN_PIECE[pc];
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
    fen += '/';
  }
  // Replaces the slash after the last row with the separator before the side letter.
  fen.back() = ' ';
  fen += sdPlayer == 0 ? 'w' : 'b';
  return fen;
}

// Swaps left and right, so square 51 becomes 59. The image starts with only the constructor's
// sentinels, without the move history.
CChessPosition CChessPosition::mirror() const {
  CChessPosition image;
  for (int sq = 0; sq < 256; ++sq) {
    if (squares[sq] != 0) image.AddPiece(U::MIRROR_SQUARE(sq), squares[sq], D::ADD_PIECE);
  }
  if (sdPlayer == 1) image.ChangeSide();
  return image;
}

}  // namespace engine
