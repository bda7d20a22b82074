#include "table/game/temp_piece_item.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "table/game/chess_piece.h"
#include "table/game/table_focus.h"

namespace xq {

void TempPieceItem::Awake() {
  Singleton::Awake();
  tempItem = gameObject()->GetComponent<ZPlugin::Focus::FocusItem>();
  if (!tempItem) tempItem = gameObject()->AddComponent<ZPlugin::Focus::FocusItem>();
  tempItem->set_enabled(false);
  rt::Ref<TempPieceItem> self = this;
  tempItem->OnLoseFocus.AddListener([self] {
    if (!self) return;
    self->Invoke(
        [self] {
          if (self && self->tempItem) self->tempItem->set_enabled(false);
        },
        kLeaveDelay);
  });
}

void TempPieceItem::SetInsLocalPosToPiece(CChessPiece& piece) {
  auto* pieceItem = piece.gameObject()->GetComponentInChildren<PieceFocusItem>(true);
  if (!pieceItem || !tempItem) return;
  rt::RectTransform* at = piece.transform();
  transform()->SetParent(at->parent(), false);
  transform()->set_localPosition(at->localPosition());
  tempItem->set_enabled(true);
  tempItem->FirstFocus = true;
  pieceItem->set_enabled(false);
}

void TempPieceItem::Reset(rt::RectTransform* origin) {
  transform()->SetParent(origin, false);
  if (tempItem) tempItem->set_enabled(false);
}

}  // namespace xq
