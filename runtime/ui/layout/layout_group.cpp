/*
 * Holds what the layout groups share: collecting the children, storing the measured sizes per
 * axis, and turning a distance from the left or top edge into anchors, size and position. The
 * child list is rebuilt only by the horizontal input step, so the later steps of a pass work on
 * what that step found.
 */
#include "runtime/ui/layout/layout_group.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_system.h"
#include "runtime/ui/layout/layout_utility.h"

namespace rt {

void LayoutGroup::Awake() {
  JoinLayoutPass(this);
}

void LayoutGroup::Fields(FieldVisitor& f) {
  Behaviour::Fields(f);
  f("padding", padding);
  // Named as a text's alignment is.
  f("childAlignment", childAlignment,
    {"upperLeft", "upperCenter", "upperRight", "middleLeft", "center", "middleRight", "lowerLeft",
     "lowerCenter", "lowerRight"});
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // The list holds plain pointers that it does not own, so it is rebuilt from scratch each time.
  rectChildren_.clear();
  const RectTransform& t = *transform();
  for (int i = 0; i < t.childCount(); ++i) {
    RectTransform* child = t.GetChild(i);
    if (child->gameObject()->activeInHierarchy() && !LayoutUtility::IgnoresLayout(*child)) {
      rectChildren_.push_back(child);
    }
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  min_[axis] = min;
  preferred_[axis] = preferred;
  flexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The alignments run in rows of three: middleRight is 5, so 5 % 3 = 2 gives 1 across and 5 / 3 =
  // 1 gives 0.5 down.
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
  const float withPadding =
      requiredSpace + float(axis == 0 ? padding.horizontal() : padding.vertical());
  // A rect of 400 with 10 of padding on each side and content of 200 leaves 180; centred, the
  // content starts at 10 + 90 = 100. Content that is too long makes this negative, and centred it
  // spills over both ends.
  const float surplus = AxisOf(transform()->rect().size(), axis) - withPadding;
  return float(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, AxisOf(child.sizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // The vertical axis points up, so the top edge is anchor 1. Giving both anchors the same value
  // makes the size delta the child's actual length.
  const float corner = axis == 0 ? 0.f : 1.f;
  Vec2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
  SetAxisOf(anchorMin, axis, corner);
  SetAxisOf(anchorMax, axis, corner);
  child.set_anchorMin(anchorMin);
  child.set_anchorMax(anchorMax);
  Vec2 sizeDelta = child.sizeDelta();
  SetAxisOf(sizeDelta, axis, size);
  child.set_sizeDelta(sizeDelta);
  const float pivot = AxisOf(child.pivot(), axis);
  Vec2 position = child.anchoredPosition();
  // The position is that of the pivot, and downwards is negative: at 10 with size 100 and pivot
  // 0.5, x becomes 60 and y becomes -60.
  SetAxisOf(position, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
  child.set_anchoredPosition(position);
}

}  // namespace rt
