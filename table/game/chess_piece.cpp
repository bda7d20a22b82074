/*
 * Shows one piece and keeps its square, its entry in the game's square map and its reachability in
 * step. SetPiece gives it a code, a square and a sprite; MoveTo changes the map at once and lets
 * the animation follow. Taps and the remote control both depend on the position's side to move,
 * while the watch board's event turns the view.
 */
#include "table/game/chess_piece.h"

#include "framework/focus/focus_item.h"
#include "framework/ui/widgets/atlas.h"
#include "runtime/anim/sequence.h"
#include "runtime/anim/tweens.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/image.h"
#include "table/game/cchess.h"
#include "table/game/chess_board.h"
#include "table/game/watch_board_state.h"

namespace xq {

namespace {

constexpr char kTypeLetters[] = "kabnrcp";

}  // namespace

void CChessPiece::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("Image", Image);
}

CChessPlayer* CChessPiece::Player() const {
  return CChess::Ins ? CChess::Ins->PlayerOf(Side()) : nullptr;
}

std::string CChessPiece::SpriteName(int pc) {
  std::string name = pc >= 8 && pc <= 15 ? "r" : "b";
  // The remainder keeps the index inside the seven letters: type 7 would hit the terminator and
  // falls back to k. Code 11 gives "rn", 20 gives "br".
  name += kTypeLetters[(pc & 7) % 7];
  return name;
}

void CChessPiece::SetPiece(int code, int square) {
  std::shared_ptr<Atlas> atlas = CChess::Ins ? CChess::Ins->res.PieceAtlas() : nullptr;
  pc = code;
  SetSquare(square);
  // Without an atlas the code and square are still set and the old sprite stays.
  if (atlas) Image->sprite = atlas->GetSprite(SpriteName(code));
}

void CChessPiece::SetPiece(int code, int square, const Atlas& atlas) {
  pc = code;
  SetSquare(square);
  Image->sprite = atlas.GetSprite(SpriteName(code));
}

void CChessPiece::SetSquare(int square) {
  sq = square;
  gameObject()->set_name(NameOf(sq));
  // Square 0 means off the board, where a piece must not catch taps.
  if (Image) Image->set_raycastTarget(sq > 0);
}

void CChessPiece::OffBoard() {
  SetSquare(0);
}

void CChessPiece::MoveTo(int dstSq, std::function<void()> cb) {
  CChess* chess = CChess::Ins;
  if (!chess) return;
  // The old entry is cleared only if it still points to this piece, as another may have been put
  // there since.
  if (chess->PieceMap[sq].get() == this) chess->PieceMap[sq] = nullptr;
  chess->PieceMap[dstSq] = this;
  SetSquare(dstSq);
  // Drawn last, the sliding piece passes over the others.
  transform()->SetAsLastSibling();
  const rt::Vec2 to = chess->Board->SqToPos(dstSq);
  auto seq = rt::tw::NewSequence();
  seq->Append(rt::tw::Scale(transform(), {1.1f, 1.1f, 1}, kMoveGrow))
      .Append(
          rt::tw::LocalMove(transform(), {to.x, to.y, transform()->localPosition().z}, kMoveSlide))
      .Append(rt::tw::Scale(transform(), {1, 1, 1}, kMoveShrink));
  if (cb) seq->AppendCallback(std::move(cb));
  seq->SetTarget(this);
}

bool CChessPiece::IsRaycastLocationValid(rt::Vec2) const {
  return OfSideToMove();
}

bool CChessPiece::OfSideToMove() const {
  const CChess* chess = CChess::Ins;
  // Red codes shifted by 3 give 1 and black ones 2, one more than sides 0 and 1.
  return chess && (pc >> 3) == chess->Pos.sdPlayer + 1;
}

void CChessPiece::Update() {
  // The remote control reaches the same pieces a tap does: the board's, of the side to move.
  auto* item = gameObject()->GetComponentInChildren<ZPlugin::Focus::FocusItem>(true);
  // A captured piece keeps its code, so the colour test alone would leave tray pieces reachable.
  const bool reachable = sq > 0 && OfSideToMove();
  if (item && item->enabled() != reachable) item->set_enabled(reachable);
}

void CChessPiece::OnEnable() {
  enlarge_ = WatchBoardState::IsEnlargeEvent.Register(
      [this](const ClientEvent&, const EventArgs&) { IsEnlarge(); });
}

void CChessPiece::OnDisable() {
  // The listener captures this, so it must be gone before the view is; the pair also prevents a
  // double registration on re-enabling.
  WatchBoardState::IsEnlargeEvent.Remove(enlarge_);
  enlarge_ = 0;
}

void CChessPiece::IsEnlarge() {
  rt::Vec3 angles = transform()->localEulerAngles();
  // Tray pieces, and all pieces at the start, are set upright; otherwise each event adds a half
  // turn to the present angle.
  if (isBeEaten || WatchBoardState::isStart)
    angles.z = 0;
  else
    angles.z += WatchBoardState::isExchange ? 180.f : -180.f;
  transform()->set_localEulerAngles(angles);
}

}  // namespace xq
