/*
 * Keeps a board position and the list of accepted moves in step, and rules on the game from that
 * position. TryMove and TakeBack change both together; Judge looks at the state after the last
 * move and tests for mate first, then the draws, then repetition.
 */
#include "server/game/game_judge.h"

#include <algorithm>

#include "engine/search.h"

namespace xq::server {
namespace {

constexpr int kMoveLimit = 100;
constexpr int kSearchHashLevel = 16;
constexpr int kSearchMillis = 2000;
// Piece numbers are side tag + type; types from the knight on can attack.
constexpr int kFirstAttackerType = 3;
constexpr int kRepeatsBefore = 2;  // a third occurrence

}  // namespace

GameJudge::GameJudge(std::string startFen) : startFen_(std::move(startFen)) {
  pos_.ParseFen(startFen_);
}

bool GameJudge::TryMove(int mv) {
  if (!pos_.legalMove(mv) || !pos_.makeMove(mv)) return false;
  moves_.push_back(mv);
  return true;
}

bool GameJudge::TakeBack() {
  if (moves_.empty()) return false;
  pos_.UndoMakeMove();
  moves_.pop_back();
  return true;
}

bool GameJudge::OnlyDefendersLeft() const {
  return std::none_of(pos_.squares.begin(), pos_.squares.end(),
                      [](std::uint8_t pc) { return pc != 0 && (pc & 7) >= kFirstAttackerType; });
}

bool GameJudge::MoveLimitReached() const {
  // The list holds one entry before the first move: after 100 moves it has 101, and the last 100
  // are all moves.
  const size_t plies = pos_.pcList.size() - 1;
  if (plies < kMoveLimit) return false;
  return std::all_of(pos_.pcList.end() - kMoveLimit, pos_.pcList.end(),
                     [](int captured) { return captured == 0; });
}

Ruling GameJudge::Judge() {
  // sdPlayer is already the side to reply, so if that side is mated, the mover has won.
  const int mover = 1 - pos_.sdPlayer;
  if (pos_.isMate()) return {GameResult::Mate, mover};
  // Attackers leave the board only by capture, so the scan is needed just after one, or on the
  // start position.
  if ((moves_.empty() || pos_.captured()) && OnlyDefendersLeft()) return {GameResult::Draw, -1};
  if (MoveLimitReached()) return {GameResult::Draw, -1};
  const int status = pos_.repStatus(kRepeatsBefore);
  if (status == 0) return {};
  using P = engine::CChessPosition;
  // A perpetual check by one side loses for the checker; anything else repeated is a draw.
  if (status == (P::REP_FOUND | P::REP_OPP_CHECKS)) return {GameResult::GiveUp, pos_.sdPlayer};
  if (status == (P::REP_FOUND | P::REP_OWN_CHECKS)) return {GameResult::GiveUp, mover};
  return {GameResult::Draw, -1};
}

int GameJudge::Search(int depth) {
  engine::CChessSearch search(pos_, kSearchHashLevel);
  return search.searchMain(std::max(depth, 1), kSearchMillis);
}

}  // namespace xq::server
