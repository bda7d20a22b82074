#include "tools/endgame/position_drawer.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/position.h"
#include "engine/random_source.h"

namespace endgame {

namespace {

constexpr int kFiles = 9;
constexpr int kRanks = 10;

struct Square {
  int x;
  int y;  // 0 is black's back rank
};

using Board = std::array<std::array<char, kFiles>, kRanks>;

// Advisor and bishop squares of red (bottom); black's are the same mirrored top to bottom.
constexpr std::array<Square, 5> kAdvisorSquares{{{3, 9}, {5, 9}, {4, 8}, {3, 7}, {5, 7}}};
constexpr std::array<Square, 7> kBishopSquares{
    {{2, 9}, {6, 9}, {0, 7}, {4, 7}, {8, 7}, {2, 5}, {6, 5}}};

Square ForBlack(Square s) {
  return {s.x, kRanks - 1 - s.y};
}

class Drawer {
 public:
  explicit Drawer(std::uint64_t seed) : random_(seed) {}

  int Below(int n) { return static_cast<int>(random_.Range(0, n)); }

  bool Place(Board& board, char piece, Square s) {
    if (board[s.y][s.x] != '.') return false;
    board[s.y][s.x] = piece;
    return true;
  }

  // A free square for the piece, or false after a few tries.
  bool PlaceAnywhere(Board& board, char piece, bool red) {
    for (int tries = 0; tries < 20; ++tries) {
      Square s = RandomSquareFor(piece, red);
      if (Place(board, piece, s)) return true;
    }
    return false;
  }

 private:
  Square RandomSquareFor(char piece, bool red) {
    switch (piece) {
      case 'k':
      case 'K': {
        Square s{3 + Below(3), 7 + Below(3)};
        return red ? s : ForBlack(s);
      }
      case 'a':
      case 'A': {
        Square s = kAdvisorSquares[Below(5)];
        return red ? s : ForBlack(s);
      }
      case 'b':
      case 'B': {
        Square s = kBishopSquares[Below(7)];
        return red ? s : ForBlack(s);
      }
      case 'p':
      case 'P': {
        // Before the river only on the pawn files; across it anywhere in front.
        Square s = Below(3) == 0 ? Square{2 * Below(5), 5 + Below(2)} : Square{Below(9), Below(5)};
        return red ? s : ForBlack(s);
      }
      default:
        return {Below(kFiles), Below(kRanks)};
    }
  }

  engine::RandomSource random_;
};

std::string ToFen(const Board& board) {
  std::string fen;
  for (int y = 0; y < kRanks; ++y) {
    int empty = 0;
    for (int x = 0; x < kFiles; ++x) {
      if (board[y][x] == '.') {
        ++empty;
        continue;
      }
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += board[y][x];
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
    if (y + 1 < kRanks) fen += '/';
  }
  return fen + " w";
}

// Pieces for a puzzle of the given length: longer mates get a little more material, so that the
// attack has something to build with, while the board stays sparse enough to prove.
std::vector<char> Material(Drawer& drawer, int moves, bool red) {
  std::vector<char> pieces{red ? 'K' : 'k'};
  if (red) {
    constexpr std::string_view kAttackers = "RNCPP";
    const int attackers = 1 + (moves >= 3) + drawer.Below(2);
    for (int i = 0; i < attackers; ++i) pieces.push_back(kAttackers[drawer.Below(5)]);
    for (int i = drawer.Below(3); i > 0; --i) pieces.push_back("AB"[drawer.Below(2)]);
  } else {
    constexpr std::string_view kDefenders = "aabbp";
    for (int i = drawer.Below(4); i > 0; --i) pieces.push_back(kDefenders[drawer.Below(5)]);
    if (moves >= 3 && drawer.Below(3) == 0) pieces.push_back("nrc"[drawer.Below(3)]);
  }
  return pieces;
}

bool SideToMoveInCheck(std::string_view fen) {
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  return pos.Checked();
}

}  // namespace

std::string DrawPosition(std::uint64_t seed, int moves) {
  Drawer drawer(seed);
  Board board;
  for (auto& rank : board) rank.fill('.');
  for (bool red : {true, false}) {
    for (char piece : Material(drawer, moves, red)) {
      if (!drawer.PlaceAnywhere(board, piece, red)) return "";
    }
  }
  const std::string fen = ToFen(board);
  // Kings facing each other count as a check here, which rules that out too.
  if (SideToMoveInCheck(fen)) return "";
  std::string blackToMove = fen;
  blackToMove.back() = 'b';
  if (SideToMoveInCheck(blackToMove)) return "";
  engine::CChessPosition black;
  black.ParseFen(blackToMove);
  if (black.isMate()) return "";
  return fen;
}

}  // namespace endgame
