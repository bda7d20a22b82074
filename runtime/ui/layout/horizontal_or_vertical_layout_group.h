#pragma once
// Rows and columns: children one after another along the group's axis (left to right, or top
// to bottom), `spacing` apart.
//
// Along the axis each child takes its minimum size, then up to its preferred size as far as
// the rect allows (all children alike), then a share of what is still left by its flexible
// size; across it, the inner size of the rect, clamped between its minimum and (for children
// that are not flexible) its preferred size. With childControlWidth/Height the group sets
// the children's sizes to those; without, a child keeps its size and what it is given is
// only its cell. childForceExpand makes every child at least flexible 1 along that axis.
// The group's own sizes are the sums (along) or the largest (across), padding included.

#include "runtime/core/registry.h"
#include "runtime/ui/layout/layout_group.h"

namespace rt {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

  void Fields(FieldVisitor& f) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes SizesOf(const RectTransform& child, int axis) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  RT_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  RT_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace rt
