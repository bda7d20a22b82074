// Finds the line of the program's scripted game against the engine and writes it as a driver
// script: red's moves come from a deeper search than the table's engine, played by the same
// clicks the script makes, on the same table, with the same seed of the engine's chance. Run it
// again whenever the engine, its book or the main menu's engine strength changes:
//
//   find_mate_line OUT.rts [FIRST_SEED]
//
// Seeds are tried from FIRST_SEED (default 1) until one game ends with black mated; the seed
// stands in the script's first line, which ends with the table's picture in
// build/demo/local_mate.png. Exit status: 0 written, 1 no seed gave a mate.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/random_source.h"
#include "engine/search.h"
#include "runtime/testing/script.h"
#include "table/board/game_board.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"
#include "table/menu/local_select_board.h"
#include "tests/table/table_screen_fixture.h"

namespace {

using xq::testing::TableFixture;

constexpr int kRedDepth = 5;
// The lobby's first (weakest) opponent, whose button the script clicks.
constexpr int kOpponent = 0;
constexpr int kMaxRedMoves = 120;
constexpr int kSeedsTried = 20;
constexpr const char* kDialogConfirm =
    "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/Buttons/ConfirmSlot/BtnConfirm";
// Enough for red's move and the engine's answer, each with a capture, to be animated (0.9 s
// each), and frames to finish them even when one slow frame took all that time at once.
constexpr const char* kMoveWait = "advance 2";
constexpr const char* kMoveFrames = "step 10";
constexpr const char* kMenuButton =
    "Canvas/GameArea/SafeArea/ModMenu/Group/MainBoard(Clone)/Portrait/BtnOnline";
constexpr const char* kLocalTab =
    "Canvas/GameArea/SafeArea/ModMenu/Group/OnlineSelectBoard(Clone)/Tabs/Local";
constexpr const char* kEngineButton =
    "Canvas/GameArea/SafeArea/ModMenu/Group/OnlineSelectBoard(Clone)/Local/Ai0";

// The clicks of one move as driver lines: the piece, then its destination's mark.
std::vector<std::string> MoveLines(xq::CChess& chess, int mv) {
  xq::CChessPiece* piece = chess.PieceMap[mv & 255].get();
  if (!piece) return {};
  return {"click " + TableFixture::PathOf(piece->gameObject()),
          "click " + TableFixture::PathOf(chess.HintRoot->gameObject()) + "/Hint" +
              std::to_string(mv >> 8),
          kMoveWait, kMoveFrames};
}

bool Run(TableFixture& t, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  const auto script = rt::test::ParseScript("line", text);
  std::ostringstream dumps;
  const auto result = rt::test::RunScript("line", script, t.world(), {}, dumps);
  if (!result.passed) std::cerr << result.failure << "\n";
  return result.passed;
}

// The game of one seed; the script when it ends with black mated.
std::optional<std::string> Play(uint64_t seed) {
  engine::SharedRandomSource().Seed(seed);
  TableFixture t({540, 960}, TableFixture::Where::MenuScene);
  t.world().world().random().Seed(seed);
  const auto opponent = xq::LocalSelectBoard::Opponent(kOpponent);
  xq::GameBoard::Show(xq::GameInfo::LocalAi(opponent.AiDepth, opponent));
  t.world().Step();
  xq::CChess& chess = *xq::CChess::Ins;
  engine::RandomSource chance(seed);
  std::vector<std::string> moves;
  for (int n = 0; chess.State == xq::GameState::Playing && n < kMaxRedMoves; ++n) {
    engine::CChessPosition copy = chess.Pos;
    engine::CChessSearch search(copy, 16, engine::SteadyMillisClock(), chance);
    const int mv = search.searchMain(kRedDepth, 10000);
    const std::vector<std::string> lines = MoveLines(chess, mv);
    if (lines.empty() || !Run(t, lines)) return std::nullopt;
    moves.insert(moves.end(), lines.begin(), lines.end());
  }
  if (chess.Result != xq::GameResult::Mate || chess.WinSide != 0) return std::nullopt;
  std::ostringstream out;
  out << "# seed " << seed << "\n"
      << "# Made by tests/table/mate_line_finder.cpp: the start screen, the main menu (Escape\n"
      << "# closes a new account's region and nickname prompts), the lobby's engine game, and\n"
      << "# red's clicks until black is mated; the engine answers each move itself.\n"
      << "wait-log 已登录到服务器 30\n"
      << "wait-visible " << kMenuButton << " 10\n"
      << "step 10\n"
      << "key Escape\n"
      << "step 10\n"
      << "key Escape\n"
      << "step 30\n"
      << "click " << kMenuButton << "\n"
      << "wait-visible " << kLocalTab << " 10\n"
      << "advance 1\n"
      << "step 30\n"
      << "click " << kLocalTab << "\n"
      << "wait-visible " << kEngineButton << " 10\n"
      << "click " << kEngineButton << "\n"
      << "advance 1\n";
  for (const auto& line : moves) out << line << "\n";
  out << "wait-log \"game end: Mate, winner 0\" 5\n"
      << "dump " << TableFixture::PathOf(chess.PlayerOf(1)->King->gameObject()) << "\n"
      << "screenshot build/demo/local_mate.png\n"
      << "# Escape asks before leaving; yes closes the table and asks for the advert.\n"
      << "key Escape\n"
      << "wait-visible " << kDialogConfirm << " 5\n"
      << "click " << kDialogConfirm << "\n"
      << "wait-log \"[QuitFromBoard] => ShowInter\" 5\n"
      << "wait-visible " << kEngineButton << " 5\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: find_mate_line OUT.rts [FIRST_SEED]\n");
    return 2;
  }
  const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  for (uint64_t seed = first; seed < first + kSeedsTried; ++seed) {
    const std::optional<std::string> script = Play(seed);
    if (!script) {
      std::fprintf(stderr, "seed %llu: no mate\n", static_cast<unsigned long long>(seed));
      continue;
    }
    std::ofstream(argv[1], std::ios::binary) << *script;
    std::printf("seed %llu: written to %s\n", static_cast<unsigned long long>(seed), argv[1]);
    return 0;
  }
  return 1;
}
