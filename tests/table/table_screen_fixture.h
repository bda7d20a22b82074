#pragma once
// A started client and the real table template in the headless world, with
// drivers that tap pieces, legal-move marks and board points as a player does.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/testing/test_world.h"
#include "table/game/cchess.h"
#include "table/game/game_types.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {

class Client;

namespace testing {

// "e2e4"-style squares: file letter a..i from red's left, rank digit 0..9 from red's side.
int Sq(std::string_view at);
int Mv(std::string_view from, std::string_view to);

class TableFixture {
 public:
  enum class Where { Canvas, MenuScene };
  // On a bare canvas the table template is made at once; on the menu scene the table opens
  // on the main stack with GameBoard::Show.
  explicit TableFixture(rt::test::ScreenSize screen = {}, Where where = Where::Canvas);
  ~TableFixture();

  CChess& chess() { return *CChess::Ins; }
  rt::test::World& world() { return w_; }

  // A game of the mode with a person on both sides unless depths are given.
  static GameInfo Info(GameMode mode, int aiDepth0 = 0, int aiDepth1 = 0);
  void Start(const GameInfo& info, std::optional<std::vector<int>> moves = std::nullopt);
  void StartFen(GameMode mode, const std::string& fen,
                std::optional<std::vector<int>> moves = std::nullopt);

  // The path of an object from its scene root, for the driver's clicks.
  static std::string PathOf(const rt::GameObject* go);
  void TapPiece(int sq);
  // A tap on the board's point of the square (a mark or a piece may sit there).
  void TapBoard(int sq);
  // Taps the piece, then its destination's mark, then lets the animation finish.
  void Play(int from, int to);
  void Settle() { w_.Advance(1.0); }

  // Every piece of the position has its view on its square and nothing else is on the board.
  ::testing::AssertionResult BoardMatchesPosition();
  // The piece types in a tray with their counts, "n2 c1" in tray order.
  std::string Tray(int side);

 private:
  xq::test::InstalledTestKeys keys_;
  rt::test::World w_;
  Client* client_ = nullptr;
};

}  // namespace testing
}  // namespace xq
