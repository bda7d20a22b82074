/*
 * Fixes the numbers the engine computes with: score levels, board bounds, piece types and move
 * offsets, plus the tables filled in chess_def.cpp.
 */
#pragma once

#include <array>

namespace engine {

// Constants and read-only tables of the engine. Squares index a 16 x 16 array; the playing area
// is ranks 3..12 and files 3..11. Piece-square values are written from red's side.
struct CChessDef {
  // mateValue() and banValue() add the distance to the negated constants, so the gap of 100 keeps
  // mate and ban scores apart while distance stays below 100.
  static constexpr int MATE_VALUE = 10000;
  static constexpr int BAN_VALUE = 9900;
  static constexpr int WIN_VALUE = 9800;
  static constexpr int DRAW_VALUE = 20;
  static constexpr int ADVANCED_VALUE = 3;
  static constexpr int NULL_OKAY_MARGIN = 200;
  static constexpr int NULL_SAFE_MARGIN = 400;

  // The margin around the board keeps knight offsets from any board square inside the array: 51 -
  // 33 is 18 and 203 + 33 is 236.
  static constexpr int RANK_TOP = 3;
  static constexpr int RANK_BOTTOM = 12;
  static constexpr int FILE_LEFT = 3;
  static constexpr int FILE_RIGHT = 11;

  static constexpr bool ADD_PIECE = false;
  static constexpr bool DEL_PIECE = true;

  static constexpr int PIECE_KING = 0;
  static constexpr int PIECE_ADVISOR = 1;
  static constexpr int PIECE_BISHOP = 2;
  static constexpr int PIECE_KNIGHT = 3;
  static constexpr int PIECE_ROOK = 4;
  static constexpr int PIECE_CANNON = 5;
  static constexpr int PIECE_PAWN = 6;

  using SquareTable = std::array<int, 256>;
  using SpanTable = std::array<int, 512>;

  static const SquareTable IN_BOARD_;
  static const SquareTable IN_FORT_;
  static const SpanTable LEGAL_SPAN;
  static const SpanTable KNIGHT_PIN_;

  static constexpr int KING_DELTA[4] = {-16, -1, 1, 16};
  static constexpr int ADVISOR_DELTA[4] = {-17, -15, 15, 17};
  // Row i holds the jumps blocked at KING_DELTA[i], so the two orders must match.
  static constexpr int KNIGHT_DELTA[4][2] = {{-33, -31}, {-18, 14}, {-14, 18}, {31, 33}};
  // Row i goes with ADVISOR_DELTA[i]: knights at king - 33 and king - 18 are both blocked at king
  // - 17.
  static constexpr int KNIGHT_CHECK_DELTA[4][2] = {{-33, -18}, {-31, -14}, {14, 31}, {18, 33}};
  static constexpr int MVV_VALUE[8] = {50, 10, 10, 30, 40, 30, 20, 0};

  static const std::array<SquareTable, 7> PIECE_VALUE;
};

}  // namespace engine
