#pragma once
// Cells of one size in rows and columns. The first child goes into the start corner and the
// next ones follow along the start axis (across a row, or down a column) until the line is
// full. How many fit in a line: a fixed column or row count, or (flexible) as many as the
// rect has room for. The cells, as a block, are placed by the child alignment; the children
// are sized to the cell.

#include "runtime/core/registry.h"
#include "runtime/ui/layout/layout_group.h"

namespace rt {

class GridLayoutGroup : public LayoutGroup {
  RT_COMPONENT(GridLayoutGroup, LayoutGroup)

 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  void Fields(FieldVisitor& f) override;

 private:
  // How many cells fit in the rect along the axis.
  int FittingCount(int axis) const;
  // The length of `count` cells along the axis, spacing between them.
  float Span(int count, int axis) const;
};

}  // namespace rt
