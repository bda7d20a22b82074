/*
 * Measures and places children as equal cells. The horizontal input step has to run first, since
 * it collects the children the other steps count. The vertical input step of a flexible grid
 * derives its rows from the rect's current width, so that width must be settled by then. Widths
 * are set in the horizontal layout step, and the vertical one places the cells on both axes.
 */
#include "runtime/ui/layout/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_utility.h"

namespace rt {
namespace {

// Rounds up for counts that are not negative: 7 cells in lines of 3 give (7 + 2) / 3 = 3 lines. A
// divisor of 0 gives 0.
int CeilDiv(int a, int b) {
  return b > 0 ? (a + b - 1) / b : 0;
}

}  // namespace

void GridLayoutGroup::Fields(FieldVisitor& f) {
  LayoutGroup::Fields(f);
  f("startCorner", startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
  f("startAxis", startAxis, {"Horizontal", "Vertical"});
  f("cellSize", cellSize);
  f("spacing", spacing);
  f("constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
  f("constraintCount", constraintCount);
}

float GridLayoutGroup::Span(int count, int axis) const {
  // Without this, no cells would come out as minus one spacing. Three cells of 100 with a spacing
  // of 10 take 320.
  if (count <= 0) return 0;
  return float(count) * AxisOf(cellSize, axis) + float(count - 1) * AxisOf(spacing, axis);
}

int GridLayoutGroup::FittingCount(int axis) const {
  const float step = AxisOf(cellSize, axis) + AxisOf(spacing, axis);
  const float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
  // One spacing is added because the last cell has none after it: a rect of 320 with cells of 100
  // and a spacing of 10 gives 330 / 110 = 3 cells.
  const float room = AxisOf(transform()->rect().size(), axis) - pad + AxisOf(spacing, axis);
  if (step <= 0) return 1;
  // The small addition keeps a rounding error from losing a cell that fits exactly. At least one
  // cell is reported even when the rect is too small, so callers can divide by the result.
  return std::max(1, static_cast<int>(std::floor((room + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  // A count of 0 or less is treated as 1.
  const int count = std::max(1, constraintCount);
  int minColumns = 0, preferredColumns = 0;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      minColumns = preferredColumns = count;
      break;
    case Constraint::FixedRowCount:
      minColumns = preferredColumns = CeilDiv(n, count);
      break;
    case Constraint::Flexible:
      minColumns = std::min(1, n);
      // Prefers a block close to square: 10 children ask for 4 columns, the square root being
      // about 3.16. The minimum is a single column, or none without children.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(double(n))));
      break;
  }
  const float pad = float(padding.horizontal());
  SetLayoutInputForAxis(pad + Span(minColumns, 0), pad + Span(preferredColumns, 0), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  const int count = std::max(1, constraintCount);
  int rows = 0;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      rows = CeilDiv(n, count);
      break;
    case Constraint::FixedRowCount:
      rows = count;
      break;
    case Constraint::Flexible:
      // Uses the width the rect has now, not the preferred columns reported by the horizontal
      // step.
      rows = CeilDiv(n, FittingCount(0));
      break;
  }
  const float space = float(padding.vertical()) + Span(rows, 1);
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // The widths, for what the cells hold to lay itself out by; the vertical step places the
  // cells.
  for (RectTransform* child : rectChildren()) SetChildAlongAxis(*child, 0, 0, cellSize.x);
}

void GridLayoutGroup::SetLayoutVertical() {
  const int n = static_cast<int>(rectChildren().size());
  if (n == 0) return;
  const int count = std::max(1, constraintCount);
  int columns = 0, rows = 0;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = count;
      rows = CeilDiv(n, columns);
      break;
    case Constraint::FixedRowCount:
      rows = count;
      columns = CeilDiv(n, rows);
      break;
    case Constraint::Flexible:
      columns = FittingCount(0);
      rows = FittingCount(1);
      break;
  }
  const bool byRows = startAxis == Axis::Horizontal;
  // At least 1 in each mode, as there is at least one child here; the divisions below depend on
  // it.
  const int perLine = byRows ? columns : rows;
  int usedColumns = 0, usedRows = 0;
  if (byRows) {
    // The block counts only the cells in use, so alignment works on what is visible: 3 children in
    // a rect with room for 5 columns are centred as 3 columns, not 5.
    usedColumns = std::clamp(columns, 1, n);
    usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
  } else {
    usedRows = std::clamp(rows, 1, n);
    usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
  }
  const float startX = GetStartOffset(0, Span(usedColumns, 0));
  const float startY = GetStartOffset(1, Span(usedRows, 1));
  const int corner = static_cast<int>(startCorner);
  // Relies on the order of Corner: odd values are on the right, and values from 2 up are at the
  // bottom.
  const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
  for (int i = 0; i < n; ++i) {
    // With 3 cells to a line by rows, child 4 goes to column 1, row 1, both counted from 0.
    int column = byRows ? i % perLine : i / perLine;
    int row = byRows ? i / perLine : i % perLine;
    // Mirrors within the used columns: of 3, column 0 becomes 2.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    RectTransform& child = *rectChildren()[i];
    SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * float(column), cellSize.x);
    SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * float(row), cellSize.y);
  }
}

}  // namespace rt
