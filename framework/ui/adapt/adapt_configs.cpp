#include "framework/ui/adapt/adapt_configs.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/grid_layout_group.h"
#include "runtime/ui/layout/layout_element.h"

namespace xq {

RectTransformAdaptConfig RectTransformAdaptConfig::From(const rt::RectTransform& rect) {
  const rt::Vec2 anchored = rect.anchoredPosition();
  return {rect.gameObject()->activeSelf(),
          rect.localPosition(),
          rect.sizeDelta(),
          rect.anchorMin(),
          rect.anchorMax(),
          rect.pivot(),
          rect.localEulerAngles(),
          rect.localScale(),
          {anchored.x, anchored.y, 0}};
}

void RectTransformAdaptConfig::ApplyTo(rt::RectTransform& rect) const {
  rect.set_localPosition(localPosition);
  rect.set_sizeDelta(sizeDelta);
  rect.set_anchorMin(anchorMin);
  rect.set_anchorMax(anchorMax);
  rect.set_pivot(pivot);
  rect.set_localEulerAngles(localEulerAngles);
  rect.set_localScale(localScale);
  rect.set_anchoredPosition(anchoredPosition.xy());
}

void RectTransformAdaptConfig::Fields(rt::FieldVisitor& f) {
  f("isActive", isActive);
  f("localPosition", localPosition);
  f("sizeDelta", sizeDelta);
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("localEulerAngles", localEulerAngles);
  f("localScale", localScale);
  f("anchoredPosition", anchoredPosition);
}

LayoutAdaptorConfig LayoutAdaptorConfig::From(const rt::GridLayoutGroup& grid) {
  return {grid.padding,
          grid.cellSize,
          grid.spacing,
          static_cast<int>(grid.startCorner),
          static_cast<int>(grid.startAxis),
          static_cast<int>(grid.constraint),
          grid.constraintCount};
}

void LayoutAdaptorConfig::ApplyTo(rt::GridLayoutGroup& grid) const {
  grid.padding = Padding;
  grid.cellSize = CellSize;
  grid.spacing = Spacing;
  grid.startCorner = static_cast<rt::GridLayoutGroup::Corner>(Corner);
  grid.startAxis = static_cast<rt::GridLayoutGroup::Axis>(Axis);
  grid.constraint = static_cast<rt::GridLayoutGroup::Constraint>(Constraint);
  grid.constraintCount = ConstraintCount;
}

void LayoutAdaptorConfig::Fields(rt::FieldVisitor& f) {
  f("Padding", Padding);
  f("CellSize", CellSize);
  f("Spacing", Spacing);
  f("Corner", Corner);
  f("Axis", Axis);
  f("Constraint", Constraint);
  f("ConstraintCount", ConstraintCount);
}

LayoutElementConfig LayoutElementConfig::From(const rt::LayoutElement& element) {
  return {element.ignoreLayout()};
}

}  // namespace xq
