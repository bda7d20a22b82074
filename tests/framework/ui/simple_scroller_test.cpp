/*
 * Runs a SimpleScroller in a test world and judges it by what its cells were given and by which of
 * them are active. The fixture puts the list together with its template row, scroll rect and grid,
 * then attaches it to the canvas. Tests with data hand a shared vector to SetDatas and step the
 * world, after which Shown() collects the active cells under the scroll content. FriendCell
 * records its last index and layout element, so a cell can be matched with the item it should
 * show.
 */
#include "framework/ui/widgets/simple_scroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/layout/layout_element.h"
#include "runtime/ui/scroll_rect.h"
#include "runtime/ui/text.h"

namespace xq::testing {
namespace {

struct Friend {
  std::string name;
};

// A cell that shows its friend's name and remembers what it was given.
class FriendCell : public SimpleCellView {
  RT_COMPONENT(FriendCell, SimpleCellView)

 public:
  rt::Ref<rt::Text> label;
  int index = -1;
  const rt::LayoutElement* element = nullptr;

  // The any must hold exactly a Friend*: any other type, even const Friend*, makes std::any_cast
  // throw std::bad_any_cast. The label is optional, so a cell without one still records its index
  // and element.
  void UpdateCell(const SimpleViewHolder& holder, const std::any& data) override {
    index = holder.itemIndex;
    element = holder.layoutElement;
    const auto* item = std::any_cast<Friend*>(data);
    if (rt::Text* t = label.get()) t->set_text(item->name);
  }
  void Fields(rt::FieldVisitor& f) override {
    SimpleCellView::Fields(f);
    f("label", label, rt::Optional);
  }
};

std::shared_ptr<std::vector<Friend>> Friends(int count) {
  auto list = std::make_shared<std::vector<Friend>>();
  for (int i = 0; i < count; ++i) list->push_back({"friend" + std::to_string(i)});
  return list;
}

// A 400 x 400 list of 400 x 100 rows on a 1080 x 1920 screen, built as a template would be:
// the cell template is a hidden child of the list; viewport and content are made by the list.
class ScrollerTest : public ::testing::Test {
 protected:
  ScrollerTest() {
    rt::GameObject* canvas = rt::GameObject::Create("Canvas");
    canvas->AddComponent<rt::Canvas>();
    // The list is owned here until it is moved into Attach at the end; from then on the fixture
    // keeps plain pointers that own nothing.
    auto list = rt::GameObject::CreateDetached("List");
    list->transform().SetParent(&canvas->transform(), false);
    list->transform().set_sizeDelta({400, 400});
    rt::GameObject* cell = rt::GameObject::Create("Row", &list->transform());
    // Twice 200 x 50 is 400 x 100, the row size the tests expect, so the template's scale has to
    // count towards the preferred size.
    cell->transform().set_sizeDelta({200, 50});
    cell->transform().set_localScale({2, 2, 1});
    auto* cellView = cell->AddComponent<FriendCell>();
    cellView->label = rt::GameObject::Create("Name", &cell->transform())->AddComponent<rt::Text>();
    scroll = list->AddComponent<rt::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = rt::ScrollRect::MovementType::Clamped;
    list->AddComponent<rt::RecyclingGridView>()->cellTemplate = cell;
    scroller = list->AddComponent<SimpleScroller>();
    scroller->autoItemSize = true;
    root = rt::GameObject::Attach(std::move(list), &canvas->transform());
  }

  // Collects the active cells in child order, which need not be item order, so callers look at
  // index. Inactive children are skipped, and a null content gives an empty list.
  std::vector<FriendCell*> Shown() const {
    std::vector<FriendCell*> shown;
    const rt::RectTransform* content = scroll->content.get();
    for (int i = 0; content && i < content->childCount(); ++i) {
      rt::GameObject* cell = content->GetChild(i)->gameObject();
      if (cell->activeSelf()) shown.push_back(cell->GetComponent<FriendCell>());
    }
    return shown;
  }

  rt::test::World w;
  rt::GameObject* root = nullptr;
  rt::ScrollRect* scroll = nullptr;
  SimpleScroller* scroller = nullptr;
};

TEST_F(ScrollerTest, ItMakesItsViewportAndContentAndSizesCellsFromTheTemplate) {
  ASSERT_NE(w.Find("Canvas/List/ViewPort/Content"), nullptr);
  const rt::GameObject* row = w.Find("Canvas/List/Row");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->activeSelf());
  const auto* element = row->GetComponent<rt::LayoutElement>();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->preferredWidth(), 400);
  EXPECT_EQ(element->preferredHeight(), 100);
  EXPECT_EQ(scroller->Data(), nullptr);
}

TEST_F(ScrollerTest, EachShownCellIsFilledWithItsItem) {
  auto friends = Friends(100);
  scroller->SetDatas(friends);
  w.Step();
  const std::vector<FriendCell*> shown = Shown();
  // Rows of 100 in a list 400 high make 400 / 100 = 4 cells, however many items lie below.
  ASSERT_EQ(shown.size(), 4u);
  for (const FriendCell* cell : shown) {
    ASSERT_GE(cell->index, 0);
    EXPECT_EQ(cell->label->text(), (*friends)[cell->index].name);
    EXPECT_NE(cell->element, nullptr);
  }
  // Position 0 is the bottom of the list, where the last of the 100 items, index 99, must come
  // into view.
  scroll->set_verticalNormalizedPosition(0);
  w.Step();
  bool sawLast = false;
  for (const FriendCell* cell : Shown()) sawLast = sawLast || cell->index == 99;
  EXPECT_TRUE(sawLast);
}

TEST_F(ScrollerTest, EmptyOrClearedListsShowNothingUntilTheNextSetDatas) {
  scroller->SetDatas(Friends(0));
  w.Step();
  EXPECT_TRUE(Shown().empty());

  auto friends = Friends(50);
  scroller->SetDatas(friends);
  w.Step();
  EXPECT_EQ(Shown().size(), 4u);
  scroller->ClearActive();
  EXPECT_EQ(scroller->Data()->Count(), 50);  // kept
  // Scrolling could fill cells from the 50 items still held; after a clear it must not.
  scroll->set_verticalNormalizedPosition(0.5f);
  w.Step(2);
  EXPECT_TRUE(Shown().empty());
  scroller->SetDatas(friends);
  w.Step();
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(ScrollerTest, ItShowsTheCallersOwnList) {
  auto friends = Friends(10);
  scroller->SetDatas(friends);
  w.Step();
  (*friends)[0].name = "renamed";
  scroller->RefreshVisible();
  FriendCell* first = nullptr;
  for (FriendCell* cell : Shown()) {
    if (cell->index == 0) first = cell;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label->text(), "renamed");
  const auto* held = dynamic_cast<const VectorDataList<Friend>*>(scroller->Data().get());
  ASSERT_NE(held, nullptr);
  // Compares the shared pointers, so an equal copy of the list would fail.
  EXPECT_EQ(held->items(), friends);
}

}  // namespace
}  // namespace xq::testing
