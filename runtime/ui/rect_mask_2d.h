#pragma once
// Clips the drawing and the hits of its object's subtree to its rect (the screen-aligned
// bounds of it, like a scroll view's viewport). Masks nest: the clips intersect.

#include <string_view>

#include "runtime/core/component.h"
#include "runtime/core/registry.h"

namespace rt {

class RectMask2D : public Behaviour {
  RT_COMPONENT(RectMask2D, Behaviour)
};

}  // namespace rt
