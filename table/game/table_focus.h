#pragma once
// The remote control's focus on the table of a TV build: the local player's pieces carry
// focus items that only the side to move can reach, a moved piece keeps the focus for the next
// turn, and the pointer graphic rests while a move is animated.

#include "framework/focus/focus_item.h"
#include "runtime/core/registry.h"

namespace xq {

class CChess;
class CChessPiece;

// The focus item of a piece view: reachable while the piece is on the board and its side is
// to move.
class PieceFocusItem final : public ZPlugin::Focus::FocusItem {
  RT_COMPONENT(PieceFocusItem, ZPlugin::Focus::FocusItem)

 public:
  // Weights that favour the straight line over the nearest piece.
  static constexpr float kAngleWeight = 5, kDisWeight = 95;
  // The square of the first focus, until a piece there has once had the focus.
  static constexpr int kFirstSquare = 103;

  bool IsActive() const override;
  void OnFocused() override;
};

namespace TableFocus {

// In a TV build, gives a new view of the local player's pieces (every piece in a game of two
// people at this device) its focus item, except in a replay or under a watch screen.
void AddPieceItem(CChessPiece& view);
// A move was accepted: the moved piece takes the focus next, and the pointer comes back a
// moment later (a marker's click put it to rest) through the game object's ResetFingerState.
void AfterMove(CChess& chess, CChessPiece* moved);
// A piece is being captured: the substitute target takes its place (see TempPieceItem).
void OnCaptured(CChessPiece& piece);
// The table was cleared: the substitute goes back under the game object.
void OnCleaned(CChess& chess);
// A new turn: the piece this side moved last takes the focus back.
void OnTurn();
// Switches the pointer graphic's following on or off.
void SetFinger(bool on);

}  // namespace TableFocus

}  // namespace xq
