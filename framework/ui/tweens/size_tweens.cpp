/*
 * Reads and writes one axis of a rect's size delta as a whole number, the axis being a member
 * pointer fixed at compile time.
 */
#include "framework/ui/tweens/size_tweens.h"

#include <cmath>

#include "runtime/core/rect_transform.h"

namespace xq {

template <class Self, float rt::Vec2::*Axis>
int SizeTweener<Self, Axis>::value() const {
  return static_cast<int>(std::lround(this->transform()->sizeDelta().*Axis));
}

template <class Self, float rt::Vec2::*Axis>
void SizeTweener<Self, Axis>::set_value(int v) {
  rt::Vec2 size = this->transform()->sizeDelta();
  size.*Axis = float(v);
  this->transform()->set_sizeDelta(size);
}

template <class Self, float rt::Vec2::*Axis>
void SizeTweener<Self, Axis>::OnUpdate(float factor, bool) {
  // Rounded only after blending: 10 to 13 at 0.5 is 11.5, so 12, where the base's step would cut
  // it to 11.
  const float blended = float(this->from) * (1 - factor) + float(this->to) * factor;
  set_value(static_cast<int>(std::lround(blended)));
}

template class SizeTweener<TweenWidth, &rt::Vec2::x>;
template class SizeTweener<TweenHeight, &rt::Vec2::y>;

}  // namespace xq
