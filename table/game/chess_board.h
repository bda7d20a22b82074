#pragma once
// The board image: turns square codes into local positions on it and back, from the two
// corner markers that the table template places on the grid's corner points.

#include "runtime/core/fields.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class CChessBoard : public rt::Script {
  RT_COMPONENT(CChessBoard, rt::Script)

 public:
  rt::Ref<rt::RectTransform> LeftBottom;  // file 0 of the bottom back rank
  rt::Ref<rt::RectTransform> RightTop;    // file 8 of the top back rank
  bool Flip = false;                      // the local player plays black: black at the bottom

  // Read from the markers once, when the board wakes.
  float squareLeft = 0, squareTop = 0, squareSizeX = 0, squareSizeY = 0;

  rt::Vec2 SqToPos(int sq) const;
  // No range check: a point beside the board gives a code outside it.
  int PosToSq(rt::Vec2 p) const;
  int WorldPosToSq(rt::Vec2 world) const;
  static rt::Vec2 SqToLoc(int sq) { return {float((sq & 15) - 3), float((sq >> 4) - 3)}; }
  static int LocToSq(int x, int y) { return x + 16 * y + 51; }

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
};

}  // namespace xq
