#pragma once
// The base of the layout groups: arranges the active children of its object that do not
// ignore layout inside its rect less the padding, and reports the sizes that arrangement
// needs as its own layout sizes. Children are placed from the upper left corner of the rect
// (their anchors are set there); what is left over along an axis is shared out by the child
// alignment.

#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/ui/layout/layout_interfaces.h"
#include "runtime/ui/layout/rect_offset.h"
#include "runtime/ui/text_layout.h"

namespace rt {

class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return min_[0]; }
  float preferredWidth() const override { return preferred_[0]; }
  float flexibleWidth() const override { return flexible_[0]; }
  float minHeight() const override { return min_[1]; }
  float preferredHeight() const override { return preferred_[1]; }
  float flexibleHeight() const override { return flexible_[1]; }

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;

  // The children it arranges, as found by the horizontal input step of this pass.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // Where content `requiredSpace` long (padding not included) starts along the axis, from
  // the left or the top edge, by the child alignment.
  float GetStartOffset(int axis, float requiredSpace) const;
  // 0 at the left or top, 0.5 in the middle, 1 at the right or bottom.
  float AlignmentOnAxis(int axis) const;
  // Anchors the child at the upper left and places it `pos` from the left or top edge; with a
  // size, makes it that long.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

 private:
  std::vector<RectTransform*> rectChildren_;
  float min_[2] = {0, 0}, preferred_[2] = {0, 0}, flexible_[2] = {0, 0};
};

}  // namespace rt
