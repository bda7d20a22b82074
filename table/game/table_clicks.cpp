/*
 * Hands clicks on pieces, the board and move markers to the current CChess, and drops them while
 * there is none.
 */
#include "table/game/table_clicks.h"

#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "table/game/cchess.h"
#include "table/game/chess_piece.h"
#include "table/game/table_focus.h"

namespace xq {

void PieceClick::OnPointerClick(rt::PointerEventData&) {
  if (CChess::Ins) CChess::Ins->OnPieceClick(gameObject()->GetComponent<CChessPiece>());
}

void BoardClick::OnPointerClick(rt::PointerEventData& data) {
  if (CChess::Ins) CChess::Ins->OnBoardClick(data);
}

void HintBtn::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("sq", sq, rt::Optional);
}

void HintBtn::OnPointerClick(rt::PointerEventData&) {
  if (!CChess::Ins) return;
  // The pointer must rest before the move starts; TableFocus::AfterMove brings it back.
  if (TvMode::IsOn()) TableFocus::SetFinger(false);
  CChess::Ins->OnHintClick(sq);
}

}  // namespace xq
