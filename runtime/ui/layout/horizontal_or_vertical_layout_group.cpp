/*
 * Measures and places rows and columns with one pair of methods, told apart by the axis and by the
 * direction of the group. CalcAlongAxis stores the group's totals, and SetChildrenAlongAxis reads
 * them back to share out the rect, so each axis must be measured before it is placed. Both take
 * the child sizes from SizesOf, and the shares add up only if those sizes stay the same between
 * the two steps.
 */
#include "runtime/ui/layout/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_utility.h"

namespace rt {

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& f) {
  LayoutGroup::Fields(f);
  f("spacing", spacing);
  f("childForceExpandWidth", childForceExpandWidth);
  f("childForceExpandHeight", childForceExpandHeight);
  f("childControlWidth", childControlWidth);
  f("childControlHeight", childControlHeight);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    const RectTransform& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  ChildSizes s{};
  if (control) {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // An uncontrolled child has equal minimum and preferred sizes, so its cell changes only by a
    // flexible share. The size delta is its length once placement has joined its anchors.
    s.min = s.preferred = AxisOf(child.sizeDelta(), axis);
    s.flexible = 0;
  }
  // Only raises the value: a child with flexible 3 keeps 3, one with 0 gets 1.
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
  // True when this axis is not the one the children follow, such as the width (axis 0) of a
  // vertical group.
  const bool across = isVertical != (axis == 1);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  for (const RectTransform* child : rectChildren()) {
    const ChildSizes s = SizesOf(*child, axis);
    if (across) {
      totalMin = std::max(totalMin, s.min + pad);
      totalPreferred = std::max(totalPreferred, s.preferred + pad);
      totalFlexible = std::max(totalFlexible, s.flexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop adds a spacing after each child, one too many: three children of 50 with a spacing of
  // 10 come to 180, corrected to 170. An empty group has added none.
  if (!across && !rectChildren().empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // The preferred size is never reported below the minimum, even if the children's own values are
  // that way round.
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = AxisOf(transform()->rect().size(), axis);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool across = isVertical != (axis == 1);
  const float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());

  if (across) {
    const float inner = size - pad;
    for (RectTransform* child : rectChildren()) {
      const ChildSizes s = SizesOf(*child, axis);
      // With an inner size of 180, a child with minimum 50 and preferred 100 gets 100, or the full
      // 180 if it is flexible. A minimum above the inner size wins and the child overflows.
      const float space = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = GetStartOffset(axis, space);
      if (control) {
        SetChildAlongAxis(*child, axis, start, space);
      } else {
        // The child keeps its size and is aligned within its cell: 100 in a cell of 180, centred,
        // moves in by 40.
        const float inCell = (space - AxisOf(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + inCell);
      }
    }
    return;
  }

  const float totalMin = axis == 0 ? minWidth() : minHeight();
  const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
  const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
  float pos = float(axis == 0 ? padding.left : padding.top);
  float perFlexible = 0;
  const float surplus = size - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0) {
      // No child can take the surplus, so the whole block is moved by the alignment instead. The
      // padding is taken off because GetStartOffset adds it again.
      pos = GetStartOffset(axis, totalPreferred - pad);
    } else {
      // A surplus of 60 over flexible sizes 1 and 2 is 20 per unit, so the children gain 20 and
      // 40.
      perFlexible = surplus / totalFlexible;
    }
  }
  float towardsPreferred = 0;
  // Equal totals would divide by zero below, and there is nothing to grow towards anyway.
  if (totalMin != totalPreferred) {
    // The same fraction applies to each child: with totals of 100 and 200 in a rect of 150 it is
    // 0.5, halfway from minimum to preferred. In a rect below the minimum it stays 0, and the
    // children run past the end.
    towardsPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.f, 1.f);
  }
  for (RectTransform* child : rectChildren()) {
    const ChildSizes s = SizesOf(*child, axis);
    const float childSize =
        s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float inCell = (childSize - AxisOf(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + inCell);
    }
    // Moves on by the cell, not by the child's own size, which may differ when the group does not
    // control it.
    pos += childSize + spacing;
  }
}

}  // namespace rt
