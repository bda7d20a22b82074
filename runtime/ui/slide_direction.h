#pragma once
// The way a scrollbar's or a slider's value grows across its area.

#include "runtime/core/fields.h"

namespace rt {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// The serialised field "direction", by the names templates write.
inline void DirectionField(FieldVisitor& f, SlideDirection& d) {
  f("direction", d, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}

// 0 for the horizontal directions, 1 for the vertical ones.
inline int SlideAxis(SlideDirection d) {
  return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}

// True where the value grows towards the lower coordinates.
inline bool SlideReversed(SlideDirection d) {
  return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

}  // namespace rt
