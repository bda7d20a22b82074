/*
 * Collapses a rect's anchors to their midpoint and gives it a stored size without moving it.
 */
#include "framework/ui/widgets/raw_image_pot.h"

#include "runtime/core/rect_transform.h"

namespace xq {

void RawImagePot::Fields(rt::FieldVisitor& f) {
  RawImage::Fields(f);
  f("OriginSize", OriginSize);
}

void RawImagePot::SetOriginSize() {
  rt::RectTransform& t = *transform();
  const rt::Vec3 position = t.localPosition();
  const rt::Vec2 middle = (t.anchorMin() + t.anchorMax()) / 2;
  t.set_anchorMin(middle);
  t.set_anchorMax(middle);
  // With both anchors at one point, sizeDelta is the rect's actual size.
  t.set_sizeDelta(OriginSize);
  t.set_localPosition(position);
}

}  // namespace xq
