// The result rules judged after every move: mate, no attacking pieces left, the move limit
// without captures, and repetition.

#include <algorithm>
#include <string>

#include "runtime/core/log.h"
#include "table/game/cchess.h"

namespace xq {

namespace {

// Counted in single moves of either side, so 100 means 50 by each.
constexpr int kMoveLimit = 100;

// Knights, rooks, cannons and pawns: the pieces that can still give mate.
bool HasAttackers(const engine::CChessPosition& pos) {
  // Types run from 0 to 6 in the order k, a, b, n, r, c, p, so a red knight is 8 + 3 = 11 and
  // passes, while kings, advisors and bishops do not.
  return std::any_of(pos.squares.begin(), pos.squares.end(), [](int pc) {
    const int type = pc & 7;
    return pc > 0 && type >= 3 && type <= 6;
  });
}

// Needs at least that many entries in pcList; the caller tests the move count first.
bool NoCaptureIn(const engine::CChessPosition& pos, int moves) {
  const auto last = pos.pcList.end();
  return std::none_of(last - moves, last, [](int pc) { return pc > 0; });
}

}  // namespace

GameResult CChess::CheckResult() {
  if (Pos.isMate()) return GameResult::Mate;
  const GameMode mode = GameInfo() ? GameInfo()->Mode : GameMode::LocalAi;
  // Attackers can only disappear by a capture, so the board is scanned just at the start and after
  // one.
  if (TotalMoves() == 0 || Pos.captured()) {
    if (!HasAttackers(Pos)) {
      rt::Log::Info("无进攻棋子");
      return GameResult::Draw;
    }
  } else if (mode != GameMode::DailyEndGame && TotalMoves() >= kMoveLimit &&
             NoCaptureIn(Pos, kMoveLimit)) {
    rt::Log::Info("超过自然限着");
    return GameResult::Draw;
  }
  // Online games leave here without a repetition check, so repStatus_ keeps its old value.
  if (mode == GameMode::OnlinePvp) return GameResult::None;
  const int rep = CheckRep();
  if (rep == 2) return GameResult::Draw;
  // Other modes get None for a one-sided perpetual check; RequestAIMove therefore calls CheckRep
  // itself.
  if (rep == 1 && mode == GameMode::LocalAi) return GameResult::GiveUp;
  return GameResult::None;
}

int CChess::CheckRep() {
  // Cleared first so that an early return leaves no status from an earlier move.
  repStatus_ = 0;
  if (GameInfo() && GameInfo()->Mode == GameMode::DailyEndGame) return 0;
  const int status = Pos.repStatus(2);
  if (status == 0) return 0;
  repStatus_ = status;
  rt::Log::Info("======长打判断=====");
  rt::Log::Info("长打判定值：" + std::to_string(Pos.repValue(status)));
  if (status == 3 || status == 5) {
    rt::Log::Info("单方长打");
    return 1;
  }
  rt::Log::Info("双方长打，不变作和");
  return 2;
}

}  // namespace xq
