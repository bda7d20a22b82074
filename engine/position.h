#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/move_list.h"
#include "engine/zobrist.h"

namespace engine {

class RandomSource;
struct BookRow;

// One board: pieces, side to move, incremental hash key and lock, piece-square sums and the
// history of plies made since the last set-up. Squares, pieces and moves use the encoding of
// CChessUtil. Set a position up with ParseFen before any other use.
class CChessPosition {
 public:
  static constexpr std::string_view FEN_PIECE = "        KABNRCP kabnrcp ";
  static constexpr std::string_view START_FEN =
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

  static constexpr const std::int32_t& PreGen_zobristKeyPlayer = kZobrist.keyPlayer;
  static constexpr const std::int32_t& PreGen_zobristLockPlayer = kZobrist.lockPlayer;
  static constexpr const auto& PreGen_zobristKeyTable = kZobrist.keyTable;
  static constexpr const auto& PreGen_zobristLockTable = kZobrist.lockTable;

  CChessPosition();

  // Board set-up and FEN text.
  void ParseFen(std::string_view fen);
  std::string GenerateFen() const;
  void clearBoard();
  void SetIrrev();
  void AddPiece(int sq, int pc, bool bDel);
  void ChangeSide();
  CChessPosition mirror() const;

  // Moves. Generation appends pseudo-legal moves; with captures only, each move carries its
  // ordering value.
  void GeneratePieceMove(int sqSrc, MoveList& out, bool captures = false) const;
  void GenerateMoves(MoveList& out, bool captures = false) const;
  bool legalMove(int mv) const;
  bool makeMove(int mv);
  void UndoMakeMove();
  void movePiece(int mv);
  void undoMovePiece();
  void nullMove();
  void undoNullMove();
  bool Checked() const;
  bool inCheck() const { return chkList.back() != 0; }
  bool captured() const { return pcList.back() > 0; }
  bool isMate();
  int historyIndex(int mv) const { return (squares[mv & 255] - 8) * 256 + (mv >> 8); }

  // The bits of repStatus: a repetition was found; every move the side to move made since gave
  // check; every move the opponent made since gave check. Perpetual check loses for the checker.
  static constexpr int REP_FOUND = 1;
  static constexpr int REP_OWN_CHECKS = 2;
  static constexpr int REP_OPP_CHECKS = 4;

  // Evaluation and repetition.
  int evaluate() const;
  int mateValue() const;
  int banValue() const;
  int drawValue() const;
  bool nullOkay() const;
  bool nullSafe() const;
  // 0 when the current position did not occur recur_ times before, counting back to the last
  // capture or null move; else REP_FOUND with the check bits.
  int repStatus(int recur_) const;
  int repValue(int vlRep) const;

  // Opening book.
  int bookMove(RandomSource& random) const;
  static int binarySearch(const std::vector<BookRow>& vlss, int vl);

  int sdPlayer = 0;
  // Change pieces only through AddPiece: the key, lock, sums and king squares follow it.
  std::array<std::uint8_t, 256> squares{};
  std::int32_t zobristKey = 0;
  std::int32_t zobristLock = 0;
  int vlWhite = 0;
  int vlBlack = 0;
  // One entry per ply since set-up; entry 0 is a sentinel.
  std::vector<int> mvList;
  std::vector<int> pcList;
  std::vector<std::int32_t> keyList;
  std::vector<std::uint8_t> chkList;
  int distance = 0;

 private:
  template <bool kCaptures>
  void GenerateFrom(int sqSrc, MoveList& out) const;
  // On the board, from a piece of the side to move, not onto one of its own: what a move needs
  // before its squares are read or the board is changed.
  bool Movable(int mv) const;
  void TrackKing(int sq, int pc, bool bDel);
  int KingSquare(int sd) const;

  // Where each side's king stands while it has exactly one; Checked() reads it instead of
  // scanning the board.
  std::array<int, 2> kingSq_{};
  std::array<int, 2> kingCount_{};
};

}  // namespace engine
