#pragma once
// One side at the table: who plays it, its clock, its selection and last-move marks, its king
// view and the tray of the enemy pieces it captured. It animates its own moves, captures and
// take-backs for the game object and shows the check and mate effects.

#include <array>
#include <functional>
#include <memory>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "table/game/chess_timer.h"

namespace rt {
class GameObject;
class RectTransform;
}  // namespace rt

namespace xq {

class CChess;
class CChessPiece;

class CChessPlayer {
 public:
  // The tray's slots in order: rook, knight, bishop, advisor, cannon, pawn.
  static constexpr std::array<int, 6> PlaceHolderType = {4, 3, 2, 1, 5, 6};
  static constexpr float PlaceHolderWidth = 100;
  static constexpr float kTrayScale = 0.9f;

  CChessPlayer(int side, rt::RectTransform* captureRoot, CChess& chess);

  int Side;
  int AiDepth = 0;  // -1 remote, 0 a person at this device, above 0 the engine's depth
  rt::Ref<CChessPiece> King;
  bool IsOver = false;
  rt::Ref<CChessPiece> CurSelected;
  rt::Ref<rt::GameObject> SelectMark1, SelectMark2;
  rt::Ref<rt::RectTransform> CaptureRoot;
  rt::Rect rect;
  bool isLie = false;
  std::unique_ptr<CChessTimer> Timer;

  CChessPlayer* Opponent() const;
  bool IsMe() const;
  // The screen direction "up" for this side.
  int UpDir() const;
  // The moves this side made since set-up, red moving first.
  int Step() const;

  // Hides the marks, a new clock, and the tray emptied and laid out with its six slots.
  void Reset();
  void MarkSelect(CChessPiece* piece);
  void MarkMove(CChessPiece* piece, int src);
  void HideMark();
  // This side's move, with the capture it makes; a piece of the other side is ignored.
  void MovePiece(CChessPiece* piece, int dst, std::function<void()> cb);
  // Takes back the last move when this side made it, else cb at once.
  void UndoMove(std::function<void()> cb);
  void OnCheck();
  void OnMate();
  void PlayMoveSnd(bool capture);
  // Animates a captured piece into the tray, then cb.
  void CapturePiece(CChessPiece* enemyPiece, std::function<void()> cb = nullptr);
  // The same at once (rebuilding a position from its moves).
  void CapturePieceDirect(CChessPiece* enemyPiece);
  // Takes one piece of that type out of the tray.
  void DelCapturePiece(int pieceType);

 private:
  bool Flipped() const;
  CChessPiece* TrayPiece(int pieceType) const;
  rt::RectTransform* Slot(int pieceType) const;
  // The piece's place in the tray: along the tray's axis from the piece already there or the
  // slot; none when the type has no slot.
  bool TrayTarget(int pieceType, rt::Vec3* at) const;
  void PutInTray(CChessPiece* piece, rt::Vec3 at) const;
  // Raises the count badge of the tray piece by one; returns the badge's object.
  rt::GameObject* RaiseBadge(CChessPiece* trayPiece) const;

  CChess& chess_;
};

}  // namespace xq
