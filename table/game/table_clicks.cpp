#include "table/game/table_clicks.h"

#include "runtime/core/gameobject.h"
#include "table/game/cchess.h"
#include "table/game/chess_piece.h"

namespace xq {

void PieceClick::OnPointerClick(rt::PointerEventData&) {
  if (CChess::Ins) CChess::Ins->OnPieceClick(gameObject()->GetComponent<CChessPiece>());
}

void BoardClick::OnPointerClick(rt::PointerEventData& data) {
  if (CChess::Ins) CChess::Ins->OnBoardClick(data);
}

void HintBtn::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("sq", sq, rt::Optional);
}

void HintBtn::OnPointerClick(rt::PointerEventData&) {
  if (CChess::Ins) CChess::Ins->OnHintClick(sq);
}

}  // namespace xq
