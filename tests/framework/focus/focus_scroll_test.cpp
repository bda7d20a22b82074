#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/focus/focus_scroll_items.h"
#include "framework/ui/widgets/simple_scroller.h"
#include "runtime/ui/recycling_grid_view.h"
#include "runtime/ui/scroll_rect.h"
#include "tests/framework/focus/focus_fixture.h"

namespace xq::testing {
namespace {

using Focus::FocusItem;

// A 400 x 400 scroll view in a scope, its content anchored to the viewport's top edge.
class ScrollFocus : public FocusTest {
 protected:
  ScrollFocus() {
    scope = Scope("Screen");
    rt::GameObject* view = rt::GameObject::Create("View", &scope->transform());
    view->transform().set_sizeDelta({400, 400});
    scroll = view->AddComponent<rt::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = rt::ScrollRect::MovementType::Unrestricted;
    rt::GameObject* viewport = rt::GameObject::Create("Viewport", &view->transform());
    viewport->transform().Stretch();
    content = &rt::GameObject::Create("Content", &viewport->transform())->transform();
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({400, 2000});
    scroll->viewport = &viewport->transform();
    scroll->content = content;
  }

  // A scroll-view button in its own element row at content-local y.
  Focus::FocusScrollViewButton* Button(const std::string& name, float y, rt::RectTransform* row) {
    auto* button = Item<Focus::FocusScrollViewButton>(row->gameObject(), name, {0, 0});
    button->transform()->set_localPosition({0, y, 0});
    button->gameObject()->AddComponent<Focus::FocusScrollViewItem>();
    return button;
  }

  rt::GameObject* scope = nullptr;
  rt::ScrollRect* scroll = nullptr;
  rt::RectTransform* content = nullptr;
};

TEST_F(ScrollFocus, AScrollViewButtonBringsAClippedButtonIntoTheViewport) {
  Button("Top", -100, content)->FirstFocus = true;
  Button("Clipped", -700, content);
  Settle();
  ASSERT_EQ(Current(), "Top");
  Press(rt::Key::DownArrow);
  ASSERT_EQ(Current(), "Clipped");
  w.Advance(2);
  // Its bottom edge (-750) meets the viewport's bottom: the content rose by 350.
  EXPECT_NEAR(content->anchoredPosition().y, 350, 1);
  Press(rt::Key::UpArrow);
  w.Advance(2);
  EXPECT_NEAR(content->anchoredPosition().y, 50, 1);  // the top button's top edge at the top
}

TEST_F(ScrollFocus, AScrollViewButtonPrefersItsRowAndNeedsACloserAlignment) {
  rt::RectTransform* row = &rt::GameObject::Create("Row", content)->transform();
  Focus::FocusScrollViewButton* from = Button("From", -100, row);
  Focus::FocusScrollViewButton* inRow = Button("InRow", -500, row);
  FocusItem* nearer = Item(scope, "Nearer", {0, 0});
  Settle();
  nearer->transform()->set_position(from->transform()->position() + rt::Vec3{0, -300, 0});
  // The nearer plain item loses to the row's button, which has the bonus of 1000.
  EXPECT_EQ(from->Search({0, -1}, {from, inRow, nearer}), inRow);
  // An alignment of 0.4 passes a plain item's 0.2 but not the button's 0.45.
  nearer->transform()->set_position(from->transform()->position() + rt::Vec3{100, -229, 0});
  EXPECT_EQ(from->Search({1, 0}, {from, nearer}), nullptr);
  from->Dot = 0.2f;
  EXPECT_EQ(static_cast<FocusItem*>(from)->FocusItem::Search({1, 0}, {from, nearer}), nearer);
}

TEST_F(ScrollFocus, AListEntryFarFromTheOriginPullsTheContentForAFifthOfASecond) {
  auto* close = Item<Focus::ScrollFocusItem>(content->gameObject(), "Close", {0, 0});
  close->transform()->set_localPosition({0, -300, 0});
  close->contentRect = content;
  close->FirstFocus = true;
  auto* far = Item<Focus::ScrollFocusItem>(content->gameObject(), "Far", {0, 0});
  far->transform()->set_localPosition({0, -1000, 0});
  far->contentRect = content;
  Settle();
  ASSERT_EQ(Current(), "Close");
  w.Step(20);
  EXPECT_EQ(content->anchoredPosition().y, 0);  // within 320 of the origin

  manager->Focus(far);
  EXPECT_FLOAT_EQ(far->targetY, 1000);  // no game area: half of nothing above the entry
  w.Advance(0.2);
  const float moved = content->anchoredPosition().y;
  EXPECT_GT(moved, 500);
  EXPECT_LT(moved, 1000);
  w.Step(20);
  EXPECT_EQ(content->anchoredPosition().y, moved);  // the move ended
}

TEST_F(ScrollFocus, AListCellTakesItsIndexFromTheFillAndCentresItOnFocus) {
  rt::GameObject* cell = rt::GameObject::Create("Cell", content);
  cell->transform().set_sizeDelta({400, 100});
  cell->AddComponent<rt::Image>();
  cell->AddComponent<Focus::FocusListCellItem>();
  scroll->gameObject()->AddComponent<rt::RecyclingGridView>()->cellTemplate = cell;
  auto* list = scroll->gameObject()->AddComponent<SimpleScroller>();
  list->autoItemSize = true;
  list->SetDatas(std::make_shared<std::vector<int>>(30));
  Settle();
  std::vector<Focus::FocusListCellItem*> cells;
  for (int i = 0; i < content->childCount(); ++i) {
    auto* c = content->GetChild(i)->gameObject()->GetComponent<Focus::FocusListCellItem>();
    if (c && c->gameObject()->activeSelf()) cells.push_back(c);
  }
  ASSERT_GE(cells.size(), 4u);
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->index, int(i));
  cells[3]->index = 20;  // as if it showed the 21st item
  manager->Focus(cells[3]);
  w.Advance(0.5);
  // Item 20 (top at 2000) centred in the 400 high viewport: the content rose by 1850.
  EXPECT_NEAR(content->anchoredPosition().y, 1850, 60);
}

}  // namespace
}  // namespace xq::testing
