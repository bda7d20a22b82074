/*
 * Builds the engine's lookup tables at compile time: which squares lie on the board or in a
 * palace, which square differences fit a king, advisor or bishop step, where a knight is blocked,
 * and what a piece is worth on each square. Small constexpr functions fill zeroed arrays, and the
 * definitions at the end bind the results to the static members of CChessDef. Being
 * constant-initialized, the tables can be read even from other static initializers.
 */
#include "engine/chess_def.h"

namespace engine {

namespace {

// The low four bits are the file and the high four the rank, so square 51 is file 3, rank 3, the
// top left corner.
constexpr bool OnBoard(int sq) {
  const int x = sq & 15;
  const int y = sq >> 4;
  return x >= CChessDef::FILE_LEFT && x <= CChessDef::FILE_RIGHT && y >= CChessDef::RANK_TOP &&
         y <= CChessDef::RANK_BOTTOM;
}

constexpr CChessDef::SquareTable MakeInBoard() {
  CChessDef::SquareTable t{};
  for (int sq = 0; sq < 256; ++sq) t[sq] = OnBoard(sq) ? 1 : 0;
  return t;
}

constexpr CChessDef::SquareTable MakeInFort() {
  CChessDef::SquareTable t{};
  for (int sq = 0; sq < 256; ++sq) {
    const int x = sq & 15;
    const int y = sq >> 4;
    const bool file = x >= 6 && x <= 8;
    // Ranks 3 to 5 are black's palace and 10 to 12 red's. One table serves both because a single
    // step cannot cross between them.
    const bool rank = (y >= 3 && y <= 5) || (y >= 10 && y <= 12);
    t[sq] = file && rank ? 1 : 0;
  }
  return t;
}

// Indexed by destination minus source plus 256, which keeps differences of -255 to 255 inside the
// 512 entries. A 0 means no such step.
constexpr CChessDef::SpanTable MakeLegalSpan() {
  CChessDef::SpanTable t{};
  for (int d : {-16, -1, 1, 16}) t[d + 256] = 1;
  for (int d : {-17, -15, 15, 17}) t[d + 256] = 2;
  for (int d : {-34, -30, 30, 34}) t[d + 256] = 3;
  return t;
}

// Entries are offsets from the knight to the blocking square: 14 is one rank down and two files
// left, so the left neighbour, -1, must be empty. Differences that are no knight jump stay 0,
// which legalMove relies on.
constexpr CChessDef::SpanTable MakeKnightPin() {
  CChessDef::SpanTable t{};
  t[-33 + 256] = -16;
  t[-31 + 256] = -16;
  t[-18 + 256] = -1;
  t[14 + 256] = -1;
  t[-14 + 256] = 1;
  t[18 + 256] = 1;
  t[31 + 256] = 16;
  t[33 + 256] = 16;
  return t;
}

using Rows = int[10][9];

// Rows run from black's back rank (rank 3) to red's (rank 12), columns from file 3 to file 11.
constexpr Rows kKingPawn = {
    {9, 9, 9, 11, 13, 11, 9, 9, 9},       {19, 24, 34, 42, 44, 42, 34, 24, 19},
    {19, 24, 32, 37, 37, 37, 32, 24, 19}, {19, 23, 27, 29, 30, 29, 27, 23, 19},
    {14, 18, 20, 27, 29, 27, 20, 18, 14}, {7, 0, 13, 0, 16, 0, 13, 0, 7},
    {7, 0, 7, 0, 15, 0, 7, 0, 7},         {0, 0, 0, 1, 1, 1, 0, 0, 0},
    {0, 0, 0, 2, 2, 2, 0, 0, 0},          {0, 0, 0, 11, 15, 11, 0, 0, 0},
};
constexpr Rows kAdvisorBishop = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 20, 0, 0, 0, 20, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},  {18, 0, 0, 20, 23, 20, 0, 0, 18},
    {0, 0, 0, 0, 23, 0, 0, 0, 0}, {0, 0, 20, 20, 0, 20, 20, 0, 0},
};
constexpr Rows kKnight = {
    {90, 90, 90, 96, 90, 96, 90, 90, 90},      {90, 96, 103, 97, 94, 97, 103, 96, 90},
    {92, 98, 99, 103, 99, 103, 99, 98, 92},    {93, 108, 100, 107, 100, 107, 100, 108, 93},
    {90, 100, 99, 103, 104, 103, 99, 100, 90}, {90, 98, 101, 102, 103, 102, 101, 98, 90},
    {92, 94, 98, 95, 98, 95, 98, 94, 92},      {93, 92, 94, 95, 92, 95, 94, 92, 93},
    {85, 90, 92, 93, 78, 93, 92, 90, 85},      {88, 85, 90, 88, 90, 88, 90, 85, 88},
};
constexpr Rows kRook = {
    {206, 208, 207, 213, 214, 213, 207, 208, 206}, {206, 212, 209, 216, 233, 216, 209, 212, 206},
    {206, 208, 207, 214, 216, 214, 207, 208, 206}, {206, 213, 213, 216, 216, 216, 213, 213, 206},
    {208, 211, 211, 214, 215, 214, 211, 211, 208}, {208, 212, 212, 214, 215, 214, 212, 212, 208},
    {204, 209, 204, 212, 214, 212, 204, 209, 204}, {198, 208, 204, 212, 212, 212, 204, 208, 198},
    {200, 208, 206, 212, 200, 212, 206, 208, 200}, {194, 206, 204, 212, 200, 212, 204, 206, 194},
};
constexpr Rows kCannon = {
    {100, 100, 96, 91, 90, 91, 96, 100, 100}, {98, 98, 96, 92, 89, 92, 96, 98, 98},
    {97, 97, 96, 91, 92, 91, 96, 97, 97},     {96, 99, 99, 98, 100, 98, 99, 99, 96},
    {96, 96, 96, 96, 100, 96, 96, 96, 96},    {95, 96, 99, 96, 100, 96, 99, 96, 95},
    {96, 96, 96, 96, 96, 96, 96, 96, 96},     {97, 96, 100, 99, 101, 99, 100, 96, 97},
    {96, 97, 98, 98, 98, 98, 98, 97, 96},     {96, 96, 97, 99, 99, 99, 97, 96, 96},
};

constexpr CChessDef::SquareTable Spread(const Rows& rows) {
  CChessDef::SquareTable t{};
  for (int row = 0; row < 10; ++row) {
    // Row 0, column 0 lands on square 51 and row 9, column 8 on 203; squares off the board stay 0.
    for (int col = 0; col < 9; ++col) t[(col + 3) + 16 * (row + 3)] = rows[row][col];
  }
  return t;
}

}  // namespace

constexpr CChessDef::SquareTable CChessDef::IN_BOARD_ = MakeInBoard();
constexpr CChessDef::SquareTable CChessDef::IN_FORT_ = MakeInFort();
constexpr CChessDef::SpanTable CChessDef::LEGAL_SPAN = MakeLegalSpan();
constexpr CChessDef::SpanTable CChessDef::KNIGHT_PIN_ = MakeKnightPin();
// The order must match PIECE_KING to PIECE_PAWN. King and pawn share a table, as do advisor and
// bishop, because the squares they normally stand on do not overlap.
constexpr std::array<CChessDef::SquareTable, 7> CChessDef::PIECE_VALUE = {
    Spread(kKingPawn), Spread(kAdvisorBishop), Spread(kAdvisorBishop), Spread(kKnight),
    Spread(kRook),     Spread(kCannon),        Spread(kKingPawn),
};

}  // namespace engine
