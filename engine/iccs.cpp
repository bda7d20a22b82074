/*
 * Converts between packed moves and four-character text. A move off the board, such as 0, becomes
 * "none", which IccsToMove turns back into 0.
 */
#include "engine/iccs.h"

#include "engine/chess_util.h"

namespace engine {

namespace {

using U = CChessUtil;

std::string SquareText(int sq) {
  return {static_cast<char>('a' + U::FILE_X(sq) - CChessDef::FILE_LEFT),
          static_cast<char>('9' - (U::RANK_Y(sq) - CChessDef::RANK_TOP))};
}

int TextSquare(char file, char rank) {
  if (file < 'a' || file > 'i' || rank < '0' || rank > '9') return -1;
  // For "h2", file 3 + 7 = 10 and rank 3 + 7 = 10 give square 170.
  return U::COORD_XY(CChessDef::FILE_LEFT + (file - 'a'), CChessDef::RANK_TOP + ('9' - rank));
}

}  // namespace

std::string MoveToIccs(int mv) {
  if (!U::IN_BOARD(U::SRC(mv)) || !U::IN_BOARD(U::DST(mv))) return "none";
  return SquareText(U::SRC(mv)) + SquareText(U::DST(mv));
}

int IccsToMove(std::string_view text) {
  if (text.size() != 4) return 0;
  const int src = TextSquare(text[0], text[1]);
  const int dst = TextSquare(text[2], text[3]);
  return src < 0 || dst < 0 ? 0 : U::MOVE(src, dst);
}

}  // namespace engine
