/*
 * Converts between square codes and points on the board image. Awake measures the grid from the
 * two corner markers, and the conversions rely on those sizes, so they give useful results only
 * after it has run.
 */
#include "table/game/chess_board.h"

#include <cmath>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"

namespace xq {

void CChessBoard::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("LeftBottom", LeftBottom);
  f("RightTop", RightTop);
  f("Flip", Flip);
}

void CChessBoard::Awake() {
  const rt::Vec3 lb = LeftBottom->localPosition();
  const rt::Vec3 tr = RightTop->localPosition();
  squareLeft = lb.x;
  squareTop = tr.y;
  // Nine files have eight gaps and ten ranks have nine.
  squareSizeX = (tr.x - lb.x) * 0.125f;
  squareSizeY = (tr.y - lb.y) / 9;
}

rt::Vec2 CChessBoard::SqToPos(int sq) const {
  // Turns the board by half: 51, the top left corner, becomes 203, file 8 of the bottom rank.
  const int s = Flip ? 254 - sq : sq;
  const int x = (s & 15) - 3;
  const int y = (s >> 4) - 3;
  return {squareLeft + x * squareSizeX, squareTop - y * squareSizeY};
}

int CChessBoard::PosToSq(rt::Vec2 p) const {
  // Halves go to the even neighbour, as the default rounding mode does.
  const int x = static_cast<int>(std::nearbyint((p.x - squareLeft) / squareSizeX));
  const int y = static_cast<int>(std::nearbyint((squareTop - p.y) / squareSizeY));
  // The flipped form is 254 minus the plain code, the inverse of SqToPos.
  return Flip ? 203 - x - 16 * y : x + 16 * y + 51;
}

int CChessBoard::WorldPosToSq(rt::Vec2 world) const {
  return PosToSq(transform()->InverseTransformPoint(world));
}

}  // namespace xq
