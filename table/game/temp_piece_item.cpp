/*
 * Parks one focus item where a captured piece stands, so that the remote keeps a target there.
 * SetInsLocalPosToPiece enables it, its loss of focus starts a short countdown that disables it,
 * and Reset withdraws it at once.
 */
#include "table/game/temp_piece_item.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "table/game/chess_piece.h"

namespace xq {

using ZPlugin::Focus::FocusItem;

void TempPieceItem::Awake() {
  Singleton::Awake();
  tempItem = gameObject()->GetComponent<FocusItem>();
  if (!tempItem) return;
  tempItem->set_enabled(false);
  lostFocus_ = tempItem->OnLoseFocus.AddListener([this] {
    StopRoutine(disabling_);
    disabling_ = StartRoutine(DisableLater());
  });
}

void TempPieceItem::OnDestroy() {
  if (tempItem) tempItem->OnLoseFocus.RemoveListener(lostFocus_);
  Singleton::OnDestroy();
}

rt::Routine TempPieceItem::DisableLater() {
  co_await rt::Seconds(kLingerSeconds);
  if (tempItem) tempItem->set_enabled(false);
}

void TempPieceItem::SetInsLocalPosToPiece(CChessPiece& enemyPiece) {
  auto* pieceItem = enemyPiece.gameObject()->GetComponentInChildren<FocusItem>(true);
  if (!pieceItem || !tempItem) return;
  // A countdown still running from an earlier capture would disable the substitute at its new
  // place.
  StopRoutine(disabling_);
  rt::RectTransform* t = transform();
  t->SetParent(enemyPiece.transform()->parent(), false);
  t->set_localPosition(enemyPiece.transform()->localPosition());
  tempItem->set_enabled(true);
  // The substitute is enabled and held first before the piece's own item goes, so the focus has
  // somewhere to land.
  tempItem->HoldFirst();
  pieceItem->set_enabled(false);
}

void TempPieceItem::Reset(rt::RectTransform* origin) {
  StopRoutine(disabling_);
  transform()->SetParent(origin, false);
  if (tempItem) tempItem->set_enabled(false);
}

}  // namespace xq
