/*
 * Gives the pieces that the remote may choose a focus item as their views are made, then steers
 * the focus from turn to turn. AfterMove stores the moved piece's item under its side, and OnTurn
 * focuses that item when the side is next to move. Every TableFocus function except SetFinger does
 * nothing outside TV mode.
 */
#include "table/game/table_focus.h"

#include <array>

#include "framework/focus/focus_finger.h"
#include "framework/focus/focus_manager.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "table/game/cchess.h"
#include "table/game/chess_piece.h"
#include "table/game/game_types.h"
#include "table/game/temp_piece_item.h"
#include "table/game/watch_board_state.h"

namespace xq {

namespace {

constexpr double kFingerRest = 0.25;  // seconds

// Until a piece on the first square has once had the focus, a new one there is preferred.
bool firstSquareFocused = false;
// Per side, the focus item of the piece it moved last, which it gets back on its next turn.
std::array<rt::Ref<PieceFocusItem>, 2> lastMoved;

}  // namespace

bool PieceFocusItem::IsActive() const {
  const CChessPiece* piece = gameObject()->GetComponent<CChessPiece>();
  const CChess* chess = CChess::Ins;
  // The piece's side is compared at each query, so items need no switching on or off when the turn
  // passes.
  return piece && chess && piece->sq > 0 && piece->Side() == chess->NowSide() &&
         FocusItem::IsActive();
}

void PieceFocusItem::OnFocused() {
  const CChessPiece* piece = gameObject()->GetComponent<CChessPiece>();
  if (piece && piece->sq == kFirstSquare) firstSquareFocused = true;
  FocusItem::OnFocused();
}

namespace TableFocus {

void AddPieceItem(CChessPiece& view) {
  if (!TvMode::IsOn() || WatchBoardState::isOpen) return;
  const auto& info = CChess::GameInfo();
  // Without a set-up the game counts as LocalAi with local side 0, so only pieces of side 0 get an
  // item.
  const GameMode mode = info ? info->Mode : GameMode::LocalAi;
  if (mode == GameMode::ViewRecord) return;
  const bool mine = mode == GameMode::LocalPvp || view.Side() == (info ? info->MySide : 0);
  if (!mine) return;
  auto* item = view.gameObject()->AddComponent<PieceFocusItem>();
  item->AngleWeight = PieceFocusItem::kAngleWeight;
  item->DisWeight = PieceFocusItem::kDisWeight;
  item->FirstFocus = view.sq == PieceFocusItem::kFirstSquare && !firstSquareFocused;
}

void AfterMove(CChess& chess, CChessPiece* moved) {
  if (!TvMode::IsOn()) return;
  if (auto* item = moved ? moved->gameObject()->GetComponent<PieceFocusItem>() : nullptr) {
    // The mask keeps the index within the two slots. After side 0 moves, slot 0 holds its item;
    // side 1's reply fills slot 1 and leaves slot 0 for side 0's next turn.
    lastMoved[moved->Side() & 1] = item;
    item->HoldFirst();
  }
  // The callback refers to chess itself, so chess has to be alive when the rest is over.
  chess.Invoke([&chess] { chess.ResetFingerState(); }, kFingerRest);
}

void OnCaptured(CChessPiece& piece) {
  if (TvMode::IsOn() && TempPieceItem::Ins) TempPieceItem::Ins->SetInsLocalPosToPiece(piece);
}

void OnCleaned(CChess& chess) {
  if (TvMode::IsOn() && TempPieceItem::Ins) TempPieceItem::Ins->Reset(chess.transform());
}

void OnTurn() {
  ZPlugin::Focus::FocusManager* manager = ZPlugin::Focus::FocusManager::Current();
  const CChess* chess = CChess::Ins;
  if (!TvMode::IsOn() || !manager || !chess) return;
  PieceFocusItem* item = lastMoved[chess->NowSide() & 1].get();
  // A stored piece that has left the board or is not on the side to move fails IsActive, and the
  // focus then stays where it is.
  if (item && item->IsActive()) manager->Focus(item);
}

void SetFinger(bool on) {
  if (ZPlugin::Focus::FocusFinger* finger = ZPlugin::Focus::FocusFinger::Ins)
    finger->set_enabled(on);
}

}  // namespace TableFocus

}  // namespace xq
