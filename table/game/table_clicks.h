#pragma once
// The table's pointer targets: a tap on a piece view, on the board image and on a legal-move
// marker, each handed to the game object.

#include "framework/focus/focus_item.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace xq {

// On the piece template, beside its CChessPiece.
class PieceClick final : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(PieceClick, rt::Script)

 public:
  void OnPointerClick(rt::PointerEventData& data) override;
};

// On the board image.
class BoardClick final : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(BoardClick, rt::Script)

 public:
  void OnPointerClick(rt::PointerEventData& data) override;
};

// On the legal-move marker template: moves the selected piece to the marker's square. On a TV
// build the marker is also a focus target, and its click puts the pointer graphic to rest
// until the move is made.
class HintBtn final : public ZPlugin::Focus::FocusItem, public rt::IPointerClickHandler {
  RT_COMPONENT(HintBtn, ZPlugin::Focus::FocusItem)

 public:
  int sq = 0;  // set when the game object lays the marker out

  void OnPointerClick(rt::PointerEventData& data) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
