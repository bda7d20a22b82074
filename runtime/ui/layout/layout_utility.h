#pragma once
// Reading the layout sizes of an object and setting rects along one axis (0: x, 1: y).

#include "runtime/core/math.h"

namespace rt {

class RectTransform;

inline float AxisOf(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
inline void SetAxisOf(Vec2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}

namespace LayoutUtility {

// The sizes its active and enabled layout elements give (see layout_interfaces.h): a minimum
// of 0 and a flexible size of 0 without any opinion; the preferred size is at least the
// minimum. A text counts as an element preferring the size of its lines, an image the size
// of its sprite (a sliced one the sprite's borders), both at priority 0.
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

// Whether an active and enabled layout ignorer on its object takes it out of layouts.
bool IgnoresLayout(const RectTransform& rect);

// Makes the rect `size` long along the axis, keeping its anchors (and so growing from its
// pivot).
void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size);

}  // namespace LayoutUtility
}  // namespace rt
