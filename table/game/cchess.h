#pragma once
// The game object of the table, the scene's one instance: the position, the square-to-view
// map, the board view, the trays and the two players. The game's control builds on it.

#include <array>
#include <memory>

#include "engine/position.h"
#include "framework/ui/stack/singleton.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/game/chess_res.h"
#include "table/game/current_game.h"

namespace rt {
class Template;
}

namespace xq {

class CChessBoard;
class CChessPiece;
class CChessPlayer;

class CChess : public Singleton<CChess> {
  RT_COMPONENT(CChess, Singleton<CChess>)

 public:
  CChess();
  ~CChess() override;

  CChessRes res;
  rt::Ref<CChessBoard> Board;
  rt::Ref<rt::RectTransform> PieceRoot;
  rt::Ref<rt::RectTransform> HintRoot;
  rt::Ref<rt::RectTransform> Capture1;  // the tray of player 0 (red)
  rt::Ref<rt::RectTransform> Capture2;  // the tray of player 1 (black)
  std::shared_ptr<rt::Template> pieceTemplate;
  std::shared_ptr<rt::Template> markTemplateWhite;  // red's selection marks
  std::shared_ptr<rt::Template> markTemplateBlack;  // black's
  std::shared_ptr<rt::Template> hintTemplateWhite;  // legal-move markers
  std::shared_ptr<rt::Template> hintTemplateBlack;
  std::shared_ptr<rt::Template> placeHolderTemplate;
  std::shared_ptr<rt::Template> badgeTemplate;
  bool isLie = false;  // trays run along the board even on a landscape screen

  engine::CChessPosition Pos;
  std::array<rt::Ref<CChessPiece>, 256> PieceMap;

  static const std::shared_ptr<xq::GameInfo>& GameInfo() { return CurrentGame::Info; }
  // On a landscape screen without isLie the trays run up and down beside the board.
  bool isVerticalPlacement() const;
  CChessPlayer* PlayerOf(int side) const;
  CChessPlayer* MyPlayer() const;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  std::array<std::unique_ptr<CChessPlayer>, 2> players_;
};

}  // namespace xq
