#pragma once
// The substitute focus target of TV builds, kept with the game object between games. When a
// piece that carries a focus item is captured, the substitute takes its place on the board and
// the focus with it, so the remote control's focus does not fall off the board.

#include "framework/focus/focus_item.h"
#include "framework/ui/stack/singleton.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace xq {

class CChessPiece;

class TempPieceItem : public Singleton<TempPieceItem> {
  RT_COMPONENT(TempPieceItem, Singleton<TempPieceItem>)

 public:
  static constexpr double kLeaveDelay = 0.2;  // seconds after it lost the focus

  // Its own focus item, made when missing.
  rt::Ref<ZPlugin::Focus::FocusItem> tempItem;

  // Moves onto a captured piece that carries a focus item (before the piece leaves its
  // square) and takes the focus first in its place.
  void SetInsLocalPosToPiece(CChessPiece& piece);
  // Back under the game object, its focus item off, as each cleared table wants it.
  void Reset(rt::RectTransform* origin);

 protected:
  void Awake() override;
};

}  // namespace xq
