#include "table/game/temp_piece_item.h"

#include "runtime/core/rect_transform.h"

namespace xq {

void TempPieceItem::Reset(rt::RectTransform* origin) {
  transform()->SetParent(origin, false);
}

}  // namespace xq
