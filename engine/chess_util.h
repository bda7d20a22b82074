#pragma once

#include <string_view>

#include "engine/chess_def.h"

namespace engine {

// Square, piece and move arithmetic shared by the engine and everything that reads its moves.
// A square outside 0..255 is never on the board or in a palace.
struct CChessUtil {
  static constexpr int SRC(int mv) { return mv & 255; }
  static constexpr int DST(int mv) { return mv >> 8; }
  static constexpr int MOVE(int sqSrc, int sqDst) { return sqSrc + 256 * sqDst; }

  static constexpr int FILE_X(int sq) { return sq & 15; }
  static constexpr int RANK_Y(int sq) { return sq >> 4; }
  static constexpr int COORD_XY(int x, int y) { return x + 16 * y; }

  static bool IN_BOARD(int sq) {
    return static_cast<unsigned>(sq) < 256 && CChessDef::IN_BOARD_[static_cast<unsigned>(sq)] != 0;
  }
  static bool IN_FORT(int sq) {
    return static_cast<unsigned>(sq) < 256 && CChessDef::IN_FORT_[static_cast<unsigned>(sq)] != 0;
  }

  static constexpr int SQUARE_FLIP(int sq) { return 254 - sq; }
  static constexpr int FILE_FLIP(int x) { return 14 - x; }
  static constexpr int RANK_FLIP(int y) { return 15 - y; }
  static constexpr int MIRROR_SQUARE(int sq) { return (sq & 0xF0) + 14 - (sq & 15); }
  static constexpr int MIRROR_MOVE(int mv) {
    return MOVE(MIRROR_SQUARE(SRC(mv)), MIRROR_SQUARE(DST(mv)));
  }
  static constexpr int SQUARE_FORWARD(int sq, int sd) { return sq - 16 + 32 * sd; }

  static constexpr bool HOME_HALF(int sq, int sd) { return (sq & 0x80) != 128 * sd; }
  static constexpr bool AWAY_HALF(int sq, int sd) { return (sq & 0x80) == 128 * sd; }
  static constexpr bool SAME_HALF(int a, int b) { return ((a ^ b) & 0x80) == 0; }
  static constexpr bool SAME_RANK(int a, int b) { return ((a ^ b) & 0xF0) == 0; }
  static constexpr bool SAME_FILE(int a, int b) { return ((a ^ b) & 0x0F) == 0; }

  // The span helpers expect two squares of the 16 x 16 array.
  static int LEGAL_SPAN(int sqSrc, int sqDst) { return CChessDef::LEGAL_SPAN[sqDst - sqSrc + 256]; }
  static bool KING_SPAN(int sqSrc, int sqDst) { return LEGAL_SPAN(sqSrc, sqDst) == 1; }
  static bool ADVISOR_SPAN(int sqSrc, int sqDst) { return LEGAL_SPAN(sqSrc, sqDst) == 2; }
  static bool BISHOP_SPAN(int sqSrc, int sqDst) { return LEGAL_SPAN(sqSrc, sqDst) == 3; }
  static constexpr int BISHOP_PIN(int sqSrc, int sqDst) { return (sqSrc + sqDst) >> 1; }
  static int KNIGHT_PIN(int sqSrc, int sqDst) {
    return sqSrc + CChessDef::KNIGHT_PIN_[sqDst - sqSrc + 256];
  }

  static constexpr int SIDE_TAG(int sd) { return 8 + 8 * sd; }
  static constexpr int OPP_SIDE_TAG(int sd) { return 16 - 8 * sd; }

  static constexpr int MVV_LVA(int pc, int lva) { return CChessDef::MVV_VALUE[pc & 7] - lva; }

  static constexpr char PIECE_TO_CHAR(int type) {
    return type >= 0 && type <= 6 ? "KABNRCP"[type] : '\0';
  }
  static constexpr int CHAR_TO_PIECE(char c) {
    switch (c) {
      case 'K':
        return CChessDef::PIECE_KING;
      case 'A':
        return CChessDef::PIECE_ADVISOR;
      case 'B':
      case 'E':
        return CChessDef::PIECE_BISHOP;
      case 'N':
      case 'H':
        return CChessDef::PIECE_KNIGHT;
      case 'R':
        return CChessDef::PIECE_ROOK;
      case 'C':
        return CChessDef::PIECE_CANNON;
      case 'P':
        return CChessDef::PIECE_PAWN;
      default:
        return -1;
    }
  }

  // A move written as "FR-FR" (file digit 0..8, row digit 0..9 from black's back rank), as in
  // the endgame puzzles' move lists; 0 when the text is not of that form.
  static int ConvertMV(std::string_view mvStr);
};

}  // namespace engine
