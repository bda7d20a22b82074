/*
 * Writes a blended whole-number size to one axis of the size delta and keeps the other as read, so
 * a width and a height tween can share a rect.
 */
#include "framework/ui/size_tweens.h"

#include <cmath>

#include "runtime/core/rect_transform.h"

namespace xq {
namespace {

// Rounds to nearest, halves away from zero: from 10 to 15 at 0.5 gives 12.5 and so 13, where a
// plain cast would give 12.
int Blend(int from, int to, float f) {
  return static_cast<int>(std::lround(float(from) * (1 - f) + float(to) * f));
}

}  // namespace

int TweenWidth::value() const { return static_cast<int>(std::lround(transform()->sizeDelta().x)); }

void TweenWidth::set_value(int v) {
  rt::Vec2 size = transform()->sizeDelta();
  size.x = float(v);
  transform()->set_sizeDelta(size);
}

void TweenWidth::OnUpdate(float factor, bool) { set_value(Blend(from, to, factor)); }

int TweenHeight::value() const { return static_cast<int>(std::lround(transform()->sizeDelta().y)); }

void TweenHeight::set_value(int v) {
  rt::Vec2 size = transform()->sizeDelta();
  size.y = float(v);
  transform()->set_sizeDelta(size);
}

void TweenHeight::OnUpdate(float factor, bool) { set_value(Blend(from, to, factor)); }

}  // namespace xq
