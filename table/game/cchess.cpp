#include "table/game/cchess.h"

#include "runtime/assets/template.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/screen.h"
#include "table/game/chess_board.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"

namespace xq {

CChess::CChess() = default;
CChess::~CChess() = default;

void CChess::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("res", res);
  f("Board", Board);
  f("PieceRoot", PieceRoot);
  f("HintRoot", HintRoot);
  f("Capture1", Capture1);
  f("Capture2", Capture2);
  f("pieceTemplate", pieceTemplate);
  f("markTemplateWhite", markTemplateWhite);
  f("markTemplateBlack", markTemplateBlack);
  f("hintTemplateWhite", hintTemplateWhite);
  f("hintTemplateBlack", hintTemplateBlack);
  f("placeHolderTemplate", placeHolderTemplate);
  f("badgeTemplate", badgeTemplate);
  f("isLie", isLie);
}

void CChess::Awake() {
  Singleton::Awake();
  Pos.ParseFen(engine::CChessPosition::START_FEN);
  players_[0] = std::make_unique<CChessPlayer>(0, Capture1.get(), *this);
  players_[1] = std::make_unique<CChessPlayer>(1, Capture2.get(), *this);
}

bool CChess::isVerticalPlacement() const {
  return rt::Screen::orientation() == rt::Orientation::Landscape && !isLie;
}

CChessPlayer* CChess::PlayerOf(int side) const {
  return side == 0 || side == 1 ? players_[side].get() : nullptr;
}

CChessPlayer* CChess::MyPlayer() const {
  return PlayerOf(GameInfo() ? GameInfo()->MySide : 0);
}

}  // namespace xq
