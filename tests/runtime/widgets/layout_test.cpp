/*
 * Builds small trees of layout components, steps a frame so that the layout pass runs, and
 * compares the resulting rects with sums worked out by hand. PlacedOf turns positions with y
 * pointing up into distances from the parent's left and top edges, and ExpectPlaced compares those
 * within a small tolerance. MakeContent supplies the top-anchored parent for the lists whose
 * height a fitter decides. Each test, and each row of a case table, gets its own World, so one
 * layout cannot affect the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/layout/content_size_fitter.h"
#include "runtime/ui/layout/grid_layout_group.h"
#include "runtime/ui/layout/horizontal_or_vertical_layout_group.h"
#include "runtime/ui/layout/layout_element.h"
#include "runtime/ui/text.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::testing {
namespace {

// Distances of a child's rect from its parent's left and top edges, and its size.
struct Placed {
  float left, top, width, height;
};

// Needs a child with a parent, and ignores rotation and scale. A rect is relative to its own pivot
// and localPosition is taken from the parent's pivot, so adding them gives the child's edges in
// the parent's space. Example: in a parent with its pivot at the top, the top edge is 0; a row 100
// high with a centred pivot at y -160 has its top at -160 - 50 + 100 = -110, which gives a top
// distance of 110.
Placed PlacedOf(const GameObject* child) {
  const RectTransform& t = child->transform();
  const Rect parent = t.parent()->rect();
  const Vec3 p = t.localPosition();
  const Rect r = t.rect();
  return {p.x + r.x - parent.x, (parent.y + parent.height) - (p.y + r.y + r.height), r.width,
          r.height};
}

void ExpectPlaced(const GameObject* child, Placed want, const std::string& what) {
  const Placed got = PlacedOf(child);
  EXPECT_NEAR(got.left, want.left, 1e-3) << what;
  EXPECT_NEAR(got.top, want.top, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// Content anchored to the top of a 600 x 1000 canvas, with its pivot there.
GameObject* MakeContent(GameObject* canvas) {
  GameObject* content = MakeChild(canvas, "Content", {}, {0, 0});
  RectTransform& t = content->transform();
  // Both anchors lie on the top edge and span it from 0 to 1, so the width follows the canvas
  // while the height is sizeDelta.y alone, free for a fitter to set. The pivot at the top makes
  // the content grow downwards, keeping its first row in place.
  t.set_anchorMin({0, 1});
  t.set_anchorMax({1, 1});
  t.set_pivot({0.5f, 1});
  return content;
}

TEST(LayoutPass, AFittedVerticalListIsAsTallAsItsRowsAndSkipsAnIgnoredRow) {
  rt::test::World w({.screen = {600, 1000}});
  GameObject* content = MakeContent(MakeCanvas("Canvas"));
  auto* group = content->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  // Rows keep their own height of 100; with expansion off as well, no spare height is shared among
  // them.
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back(MakeChild(content, "Row" + std::to_string(i), {}, {50, 100}));
  GameObject* loose = MakeChild(content, "Loose", {33, -44}, {70, 80});
  loose->AddComponent<LayoutElement>()->set_ignoreLayout(true);
  loose->transform().SetSiblingIndex(1);  // between the first and second rows

  w.Step();
  // Three rows of 100 and two gaps of 10. The ignored child stands between rows in sibling order,
  // yet adds neither its height of 80 nor a gap.
  EXPECT_FLOAT_EQ(content->transform().rect().height, 320);
  for (int i = 0; i < 3; ++i) {
    // Widths are controlled and expanded to the content's 600.
    ExpectPlaced(rows[i], {0, 110.f * float(i), 600, 100}, rows[i]->name());
  }
  EXPECT_EQ(loose->transform().anchoredPosition(), (Vec2{33, -44}));
  EXPECT_EQ(loose->transform().sizeDelta(), (Vec2{70, 80}));

  // The pass follows a change in the frame it was made.
  rows[1]->SetActive(false);
  w.Step();
  // A hidden row gives up its gap along with its height: 2 x 100 + 10 = 210, and the last row
  // moves up to 110.
  EXPECT_FLOAT_EQ(content->transform().rect().height, 210);
  ExpectPlaced(rows[2], {0, 110, 600, 100}, "after hiding a row");
}

TEST(LayoutPass, HorizontalGroupSharesTheWidth) {
  struct Child {
    // preferred is also the cell's starting width, which the case without width control expects to
    // be kept.
    float min, preferred, flexible;
  };
  // First case: the preferred widths take 150 of 400, and the other 250 go to the flexible child,
  // 100 + 250 = 350. Second: the minimums take 80 and the preferred widths would take 200, so a
  // width of 100 is 20/120 of the way between them; each child gets 40 + 60/6 = 50. Third: a block
  // of 150 in 400 leaves 250, half of it on the left, so it starts at 125.
  struct Case {
    const char* what;
    float width;
    bool control;
    TextAnchor alignment;
    std::vector<Child> children;
    std::vector<float> lefts, widths;
  } cases[] = {
      {"the flexible child takes what is left",
       400,
       true,
       TextAnchor::UpperLeft,
       {{0, 100, 1}, {0, 50, 0}},
       {0, 350},
       {350, 50}},
      {"too narrow: each between its minimum and preferred",
       100,
       true,
       TextAnchor::UpperLeft,
       {{40, 100, 0}, {40, 100, 0}},
       {0, 50},
       {50, 50}},
      {"sizes kept, the block centred",
       400,
       false,
       TextAnchor::UpperCenter,
       {{0, 100, 0}, {0, 50, 0}},
       {125, 225},
       {100, 50}},
  };
  for (const Case& c : cases) {
    rt::test::World w;
    GameObject* row = MakeChild(MakeCanvas("Canvas"), "Row", {}, {c.width, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // Off, so that only a child's own flexible width can claim spare space. The expected numbers
    // also count on spacing and padding being zero by default.
    group->childForceExpandWidth = false;
    group->childControlWidth = c.control;
    group->childAlignment = c.alignment;
    std::vector<GameObject*> cells;
    for (const Child& child : c.children) {
      GameObject* cell = MakeChild(row, "Cell", {}, {child.preferred, 20});
      auto* e = cell->AddComponent<LayoutElement>();
      e->set_minWidth(child.min);
      e->set_preferredWidth(child.preferred);
      e->set_flexibleWidth(child.flexible);
      cells.push_back(cell);
    }
    w.Step();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Placed p = PlacedOf(cells[i]);
      EXPECT_NEAR(p.left, c.lefts[i], 1e-3) << c.what << ", child " << i;
      EXPECT_NEAR(p.width, c.widths[i], 1e-3) << c.what << ", child " << i;
    }
  }
}

TEST(LayoutPass, GridWithThreeColumnsPutsTheFourthItemAtRowOneColumnZeroFromEveryCorner) {
  using Corner = GridLayoutGroup::Corner;
  // Six 100 x 50 cells, 10 apart, in a 320 x 110 rect (three columns, two rows, no room
  // left over): row 1, column 0 seen from each corner.
  struct Case {
    // Index 3 is the first item of the second row. From an upper corner that row starts at 50 + 10
    // = 60; from a lower corner it is the top row, at 0. From a right corner column 0 touches the
    // right edge, so its left is 320 - 100 = 220.
    Corner corner;
    Placed fourth;
  } cases[] = {
      {Corner::UpperLeft, {0, 60, 100, 50}},
      {Corner::UpperRight, {220, 60, 100, 50}},
      {Corner::LowerLeft, {0, 0, 100, 50}},
      {Corner::LowerRight, {220, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    rt::test::World w;
    GameObject* grid = MakeChild(MakeCanvas("Canvas"), "Grid", {}, {320, 110});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->startCorner = c.corner;
    std::vector<GameObject*> items;
    for (int i = 0; i < 6; ++i) items.push_back(MakeChild(grid, "Item" + std::to_string(i)));
    w.Step();
    ExpectPlaced(items[3], c.fourth, "corner " + std::to_string(int(c.corner)));
    // Two rows and one gap, 2 x 50 + 10; the width is three columns and two gaps, 3 x 100 + 2 x
    // 10.
    EXPECT_FLOAT_EQ(g->preferredHeight(), 110);
    EXPECT_FLOAT_EQ(g->preferredWidth(), 320);
  }
}

TEST(LayoutPass, NestedGroupsAreMeasuredFromTheInsideOut) {
  rt::test::World w;
  GameObject* outer = MakeContent(MakeCanvas("Canvas"));
  auto* column = outer->AddComponent<VerticalLayoutGroup>();
  column->childForceExpandHeight = false;
  column->padding = {.left = 0, .right = 0, .top = 5, .bottom = 5};
  outer->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  // Each entry is itself a grid whose height follows its cell count.
  for (int cells : {3, 7}) {
    // The column's height depends on the height of each grid, so the grids must be measured before
    // the column; in the other order the fitter would work from sizes not yet known.
    GameObject* entry = MakeChild(outer, "Entry");
    auto* grid = entry->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 40};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // A partly filled row counts in full: 3 cells in 2 columns need 2 rows, and 7 need 4.
    for (int i = 0; i < cells; ++i) MakeChild(entry, "Cell");
  }
  w.Step();
  // Two rows (80) and four rows (160) of cells, with the padding.
  EXPECT_FLOAT_EQ(outer->transform().rect().height, 5 + 80 + 160 + 5);
}

TEST(LayoutPass, ATextSizedByAFitterGrowsWithItsWrappedLines) {
  rt::test::World w;
  // The fixed width of 200 holds 20 letters of 10. The starting height of 10 is less than one
  // line, so neither expected height can be met by leaving it alone.
  GameObject* bubble = MakeChild(MakeCanvas("Canvas"), "Bubble", {}, {200, 10});
  auto* text = bubble->AddComponent<Text>();
  text->fontSize = 20;  // headless metric: 10 per latin letter, lines 25 apart
  text->wrap = true;
  bubble->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  text->set_text(std::string(50, 'a'));
  w.Step();
  EXPECT_FLOAT_EQ(bubble->transform().rect().height, 75);  // 20 + 20 + 10 letters
  // The fitter has to shrink as well as grow: five letters fit on one line, so 75 falls to 25.
  text->set_text("short");
  w.Step();
  EXPECT_FLOAT_EQ(bubble->transform().rect().height, 25);
}

}  // namespace
}  // namespace rt::testing
