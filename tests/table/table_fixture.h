#pragma once
// The packaged table template in a headless world, with pieces placed through their views.

#include <gtest/gtest.h>

#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"
#include "table/game/cchess.h"
#include "table/game/chess_board.h"
#include "table/game/chess_piece.h"
#include "table/game/current_game.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::test {

class TableWorld {
 public:
  // A local game of two players at the device, the opponent turned round.
  explicit TableWorld(rt::test::ScreenSize screen = {1080, 1920},
                      std::string assets = XQ_PACKAGED_ASSETS)
      : world_({.assets = std::move(assets), .screen = screen}) {
    CurrentGame::Info = std::make_shared<GameInfo>(GameInfo::LocalPvp());
    rt::GameObject* canvas = rt::GameObject::Create("Canvas");
    canvas->AddComponent<rt::Canvas>();
    auto* scaler = canvas->AddComponent<rt::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = rt::CanvasScaler::MatchMode::Expand;
    auto tpl = rt::Assets::Load<rt::Template>("UI/GameBoard");
    if (!tpl) {
      std::string why;
      for (const auto& line : world_.Logs()) why += "\n" + line.text;
      throw std::runtime_error("no table template:" + why);
    }
    board_ = rt::Instantiate(*tpl, &canvas->transform());
    world_.Step(1);
  }
  ~TableWorld() { CurrentGame::Info.reset(); }

  rt::test::World& world() { return world_; }
  CChess& chess() { return *CChess::Ins; }
  CChessBoard& board() { return *chess().Board; }
  rt::GameObject* root() { return board_; }

  // A piece view on its square, as the game object lays one out.
  CChessPiece* Place(int pc, int sq) {
    rt::GameObject* go = rt::Instantiate(*chess().pieceTemplate, chess().PieceRoot.get());
    auto* piece = go ? go->GetComponent<CChessPiece>() : nullptr;
    if (!piece) throw std::runtime_error("no piece view");
    piece->SetPiece(pc, sq);
    const rt::Vec2 at = board().SqToPos(sq);
    go->transform().set_localPosition({at.x, at.y, 0});
    chess().PieceMap[sq] = piece;
    return piece;
  }

  // Every piece of the position's board.
  void LayOutPosition() {
    for (int sq = 0; sq < 256; ++sq)
      if (int pc = chess().Pos.squares[sq]) Place(pc, sq);
  }

 private:
  const InstalledTestKeys keys_;
  rt::test::World world_;
  rt::GameObject* board_ = nullptr;
};

}  // namespace xq::test
