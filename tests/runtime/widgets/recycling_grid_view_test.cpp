/*
 * Scrolls long lists through a grid view that reuses a small set of cells, and checks which items
 * were filled, how many cells exist and where they sit. The view asks Numbers for its count and
 * has it bind cells, and Numbers logs each bind. MakeGrid wires the two together inside a Grid,
 * which must stay where it is because the view is given a pointer to its items. After changing the
 * count, a test calls ReloadData.
 */
#include "runtime/ui/recycling_grid_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/scroll_rect.h"
#include "tests/runtime/widgets/scroll_fixture.h"

namespace rt::testing {
namespace {

// Items 0..count-1; each fill names the cell after its item and counts the fills.
class Numbers : public IGridDataSource {
 public:
  int count = 0;
  // In order of binding, repeats included, until a test clears it.
  std::vector<int> filled;

  int Count() const override { return count; }
  void Bind(GameObject& cell, int index) override {
    cell.set_name("Item" + std::to_string(index));
    filled.push_back(index);
  }
  bool Filled(int index) const {
    return std::find(filled.begin(), filled.end(), index) != filled.end();
  }
};

// Declared before the test world, which still calls its listeners while it tears down.
struct Grid {
  ScrollView view;
  RecyclingGridView* grid;
  Numbers items;
};

// Two columns of 200 x 80 cells in the 400 x 400 viewport: five rows show at a time.
void MakeGrid(Grid& g, int count) {
  // The height starts at 0 because the view sets it from the item count.
  g.view = MakeScrollView(0);
  // Placed under the canvas, not under the content, so ShownCells does not count the template.
  GameObject* cell = MakeChild(g.view.canvas, "Cell", {}, {200, 80});
  cell->AddComponent<Swatch>();
  g.grid = g.view.scroll->gameObject()->AddComponent<RecyclingGridView>();
  g.grid->cellTemplate = cell;
  g.grid->constraintCount = 2;
  g.items.count = count;
  g.grid->SetDataSource(&g.items);
  g.grid->ReloadData();
}

int ShownCells(const Grid& g) {
  int shown = 0;
  for (int i = 0; i < g.view.content->childCount(); ++i) {
    // Goes by the active flag, so a spare cell kept inactive under the content is left out.
    shown += g.view.content->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
  }
  return shown;
}

// The cell's centre in the viewport's space.
Vec2 CentreInView(const Grid& g, int index) {
  const GameObject* cell = g.grid->CellAt(index);
  // An item without a cell gives NaN, which fails any EXPECT_NEAR instead of crashing on the null
  // pointer.
  if (!cell) return {NAN, NAN};
  return g.view.viewport->InverseTransformPoint(
      cell->transform().TransformPoint(cell->transform().rect().center()));
}

TEST(RecyclingGridView, AThousandItemsInTwoColumnsNeverTakeMoreThanTwelveCells) {
  Grid g;
  rt::test::World w;
  MakeGrid(g, 1000);
  w.Step();
  EXPECT_EQ(ShownCells(g), 10);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(g.items.Filled(i)) << i;
  EXPECT_NEAR(CentreInView(g, 0).x, -100, 1e-3);
  EXPECT_NEAR(CentreInView(g, 0).y, 200 - 40, 1e-3);
  EXPECT_FLOAT_EQ(g.view.content->rect().height, 500 * 80);

  int most = 0;
  // The content can scroll 40000 - 400 = 39600, so each step moves about 543, more than a whole
  // viewport, and stops at uneven offsets. There a sixth row can be partly in view, and six rows
  // of two make the limit of 12.
  for (float p = 1; p > 0; p -= 0.0137f) {
    g.view.scroll->set_verticalNormalizedPosition(p);
    w.Step();
    most = std::max(most, g.grid->cellCount());
  }
  g.view.scroll->set_verticalNormalizedPosition(0);
  w.Step();
  EXPECT_LE(std::max(most, g.grid->cellCount()), 12);
  EXPECT_TRUE(g.items.Filled(999));
  EXPECT_NEAR(CentreInView(g, 999).x, 100, 1e-3);
  // The tolerance is wider here because near an offset of 39600 neighbouring float values are
  // about 0.004 apart.
  EXPECT_NEAR(CentreInView(g, 999).y, -200 + 40, 1e-2);
  EXPECT_EQ(g.grid->CellAt(999)->name(), "Item999");
}

TEST(RecyclingGridView, AnEmptyListShowsNoCells) {
  Grid g;
  rt::test::World w;
  MakeGrid(g, 0);
  w.Step();
  EXPECT_EQ(ShownCells(g), 0);
  EXPECT_TRUE(g.items.filled.empty());

  g.items.count = 30;
  g.grid->ReloadData();
  w.Step();
  EXPECT_EQ(ShownCells(g), 10);
  g.items.count = 0;
  g.grid->ReloadData();
  // The cells are hidden within ReloadData itself; no frame is stepped first.
  EXPECT_EQ(ShownCells(g), 0);
}

TEST(RecyclingGridView, ScrollToIndexCentresTheItemAfterItsDuration) {
  Grid g;
  rt::test::World w;
  MakeGrid(g, 1000);
  w.Step();
  // Item 500 opens row 250, whose centre lies 250 x 80 + 40 = 20040 down the content. The last
  // argument, 0.5, asks for it in the middle of the viewport, so the scroll ends at an offset of
  // 20040 - 200 = 19840.
  g.grid->ScrollToIndex(500, 0.15f, 0.5f);
  w.Advance(0.075);
  EXPECT_EQ(g.grid->CellAt(500), nullptr);  // still on its way
  w.Advance(0.075);
  EXPECT_NEAR(CentreInView(g, 500).y, 0, 1e-2);
  EXPECT_NEAR(CentreInView(g, 500).x, -100, 1e-3);

  // An item near the end cannot come to the middle: the content stops at its end.
  g.grid->ScrollToIndex(999, 0, 0.5f);
  // With a duration of 0 the jump is complete when the call returns, so no step is needed.
  EXPECT_FLOAT_EQ(g.view.scroll->verticalNormalizedPosition(), 0);
  EXPECT_NEAR(CentreInView(g, 999).y, -160, 1e-2);
}

TEST(RecyclingGridView, StopMovementEndsAScrollWhereItIs) {
  Grid g;
  rt::test::World w;
  MakeGrid(g, 1000);
  w.Step();
  g.grid->ScrollToIndex(500, 1, 0);
  w.Step(10);
  g.grid->StopMovement();
  const float there = g.view.scroll->verticalNormalizedPosition();
  // As long as the whole scroll, so a movement still running would show.
  w.Advance(1);
  EXPECT_FLOAT_EQ(g.view.scroll->verticalNormalizedPosition(), there);
  // Row 250 starts 20000 down of the 39600 that can scroll, at position 0.495. A value above 0.5
  // shows that the scroll was cut short of bringing it to the top, and one below 1 that it had
  // begun.
  EXPECT_GT(there, 0.5f);
  EXPECT_LT(there, 1);
}

TEST(RecyclingGridView, ReloadKeepsThePositionInsideAShorterListAndRefillsTheShownCells) {
  Grid g;
  rt::test::World w;
  MakeGrid(g, 1000);
  w.Step();
  g.view.scroll->set_verticalNormalizedPosition(0);
  w.Step();
  g.items.count = 14;  // seven rows: 160 of content below the viewport's 400
  g.items.filled.clear();
  g.grid->ReloadData();
  w.Step();
  // The old offset of 39600 lies far beyond the new maximum of 160 and has to be brought back to
  // it.
  EXPECT_FLOAT_EQ(g.view.scroll->verticalNormalizedPosition(), 0);
  EXPECT_TRUE(g.items.Filled(13));
  EXPECT_NEAR(CentreInView(g, 13).y, -160, 1e-2);

  g.items.filled.clear();
  g.grid->RefreshVisible();
  // Each shown cell is filled once and no other item is bound.
  EXPECT_EQ(static_cast<int>(g.items.filled.size()), ShownCells(g));
}

TEST(RecyclingGridView, SwitchingToHorizontalLaysOutColumnsFromTheLeft) {
  Grid g;
  rt::test::World w;
  MakeGrid(g, 30);
  g.grid->cellSize = {100, 200};  // two cells high, four columns across the viewport
  w.Step();
  // constraintCount stays 2 but now counts rows: 30 items make 15 columns, and the four in view
  // hold 8 cells. Item 0 is centred at -200 + 50 across and 200 - 100 up.
  g.grid->SetAxis(true);
  w.Step();
  EXPECT_TRUE(g.view.scroll->horizontal);
  EXPECT_FALSE(g.view.scroll->vertical);
  EXPECT_FLOAT_EQ(g.view.content->rect().width, 15 * 100);
  EXPECT_EQ(ShownCells(g), 8);
  EXPECT_NEAR(CentreInView(g, 0).x, -150, 1e-3);
  EXPECT_NEAR(CentreInView(g, 0).y, 100, 1e-3);
  EXPECT_NEAR(CentreInView(g, 1).y, -100, 1e-3);  // down the first column
  EXPECT_NEAR(CentreInView(g, 2).x, -50, 1e-3);
  g.view.scroll->set_horizontalNormalizedPosition(1);
  w.Step();
  EXPECT_NEAR(CentreInView(g, 29).x, 150, 1e-2);
}

}  // namespace
}  // namespace rt::testing
