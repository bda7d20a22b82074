#pragma once
// One piece view, on the board or in a capture tray. It holds no rules: the game object and
// its players place, move and capture it.

#include <functional>
#include <string>

#include "core/client/client_event.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace rt {
class Image;
}

namespace xq {

class Atlas;
class CChessPlayer;

class CChessPiece : public rt::Script, public rt::ICanvasRaycastFilter {
  RT_COMPONENT(CChessPiece, rt::Script)

 public:
  static constexpr float kMoveGrow = 0.1f, kMoveSlide = 0.2f, kMoveShrink = 0.1f;

  rt::Ref<rt::Image> Image;
  int pc = 0;  // 8 to 14 red, 16 to 22 black
  int sq = 0;  // 0 while off the board
  bool isBeEaten = false;

  int Side() const { return (pc >> 3) - 1; }
  int Type() const { return pc & 7; }
  CChessPlayer* Player() const;

  // "r" or "b" and the type's letter: "rk", "bn", "rp".
  static std::string SpriteName(int pc);
  // The view's name for a square: "Sq170".
  static std::string NameOf(int sq) { return "Sq" + std::to_string(sq); }

  // From the piece atlas of the skin in use.
  void SetPiece(int pc, int sq);
  void SetPiece(int pc, int sq, const Atlas& atlas);
  void OffBoard();
  // Grows, slides to the square and shrinks back (0.4 s), then calls cb. The game object's
  // square map follows at once.
  void MoveTo(int dstSq, std::function<void()> cb = nullptr);

  // Hits count only for the side to move, so a tap on the other side's piece reaches the board.
  bool IsRaycastLocationValid(rt::Vec2 screenPoint) const override;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool OfSideToMove() const;
  void SetSquare(int square);
  void IsEnlarge();

  ListenerHandle enlarge_ = 0;
};

}  // namespace xq
