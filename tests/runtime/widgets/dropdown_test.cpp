/*
 * Drives a drop-down through opening, choosing and dismissing, and checks its value, its caption
 * and the objects it creates. MakeDrop sets up the control and logs its value changes. Opening
 * adds "Dropdown List" under the control and "Blocker" under the canvas; closing must remove both.
 * Clicks and Show are followed by a Step before the tree is looked at.
 */
#include "runtime/ui/dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::testing {
namespace {

// Declared before the test world, which still calls its listeners while it tears down.
struct Drop {
  Dropdown* dropdown;
  Text* caption;
  std::vector<int> changes;
};

// "Canvas/Time", a drop-down of three clock options with a caption.
void MakeDrop(Drop& d) {
  GameObject* go = MakeChild(MakeCanvas("Canvas"), "Time", {0, 500}, {300, 60});
  go->AddComponent<Swatch>();
  d.caption = MakeStretched(go, "Label")->AddComponent<Text>();
  d.dropdown = go->AddComponent<Dropdown>();
  d.dropdown->captionText = d.caption;
  d.dropdown->AddOptions({"60", "300", "600"});
  // Attached last, so changes holds what happens after setup. The listener keeps a reference to d,
  // which therefore has to stay where it is for as long as the drop-down lives.
  d.dropdown->onValueChanged.AddListener([&d](int v) { d.changes.push_back(v); });
}

// False can mean a missing object, a missing Toggle or a toggle that is off. A check for false
// therefore needs a separate check that the path exists.
bool IsOn(const rt::test::World& w, const std::string& path) {
  const GameObject* go = w.Find(path);
  const Toggle* toggle = go ? go->GetComponent<Toggle>() : nullptr;
  return toggle && toggle->isOn();
}

// The names of the list's items, in order.
std::vector<std::string> ItemsOf(const RectTransform& parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent.childCount(); ++i) {
    const GameObject* item = parent.GetChild(i)->gameObject();
    // Inactive children are skipped, so just the visible rows are compared.
    if (item->activeSelf()) names.push_back(item->name());
  }
  return names;
}

TEST(Dropdown, ChoosingAnOptionSetsTheValueOnceAndClosesTheList) {
  Drop d;
  rt::test::World w;
  MakeDrop(d);
  w.Step();
  EXPECT_EQ(d.caption->text(), "60");
  EXPECT_EQ(w.Find("Canvas/Time/Dropdown List"), nullptr);

  w.Click("Canvas/Time");
  w.Step();
  GameObject* list = w.Find("Canvas/Time/Dropdown List");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ItemsOf(list->transform()),
            (std::vector<std::string>{"Item 0: 60", "Item 1: 300", "Item 2: 600"}));
  // The value is still 0, so the first row is the one marked on.
  EXPECT_TRUE(IsOn(w, "Canvas/Time/Dropdown List/Item 0: 60"));
  EXPECT_EQ(w.TextOf("Canvas/Time/Dropdown List/Item 2: 600/Item Label"), "600");

  w.Click("Canvas/Time/Dropdown List/Item 2: 600");
  w.Step();
  EXPECT_EQ(d.dropdown->value(), 2);
  // A single entry: neither opening the list nor marking the current row reports a change.
  EXPECT_EQ(d.changes, (std::vector<int>{2}));
  EXPECT_EQ(d.caption->text(), "600");
  EXPECT_EQ(w.Find("Canvas/Time/Dropdown List"), nullptr);
  EXPECT_EQ(w.Find("Canvas/Blocker"), nullptr);
}

TEST(Dropdown, APressOutsideTheListClosesItWithoutAChange) {
  Drop d;
  rt::test::World w;
  MakeDrop(d);
  // Below is a sibling of the drop-down, 1000 units lower, so it is the blocker and not the list
  // that gets in the way of the click.
  GameObject* below = MakeChild(d.dropdown->gameObject()->transform().parent()->gameObject(),
                                "Below", {0, -500}, {200, 80});
  below->AddComponent<Swatch>();
  w.Step();
  w.Click("Canvas/Time");
  w.Step();
  // The blocker covers the rest of the screen.
  EXPECT_THROW(w.Click("Canvas/Below"), rt::test::DriverError);
  w.ClickAt({100, 100});
  w.Step();
  EXPECT_FALSE(d.dropdown->IsExpanded());
  EXPECT_TRUE(d.changes.empty());
  EXPECT_EQ(w.Find("Canvas/Blocker"), nullptr);
}

TEST(Dropdown, AListFromATemplateCopiesItsItemPerOption) {
  Drop d;
  rt::test::World w;
  MakeDrop(d);
  GameObject* tpl = MakeChild(d.dropdown->gameObject(), "Template", {0, -200}, {300, 300});
  GameObject* content = MakeChild(tpl, "Content", {}, {300, 300});
  GameObject* item = MakeChild(content, "Item", {0, 120}, {300, 50});
  item->AddComponent<Swatch>();
  item->AddComponent<Toggle>();
  MakeStretched(item, "Check")->AddComponent<Text>()->set_text("v");
  Text* label = MakeStretched(item, "Label")->AddComponent<Text>();
  // The list is a copy of this subtree, with Item repeated for each option. itemText says which
  // Text in the item takes the option's label; Check is not named, so its copies keep "v".
  d.dropdown->listTemplate = &tpl->transform();
  d.dropdown->itemText = label;
  // Setting the value from code also calls the listener, which gives the leading 1 in changes at
  // the end.
  d.dropdown->set_value(1);
  w.Step();
  // The template was created active; the drop-down hides it, so only the copy is ever shown.
  EXPECT_FALSE(tpl->activeSelf());

  d.dropdown->Show();
  w.Step();
  const std::string items = "Canvas/Time/Dropdown List/Content/";
  ASSERT_NE(w.Find(items + "Item 2: 600"), nullptr);
  EXPECT_EQ(w.TextOf(items + "Item 2: 600/Label"), "600");
  EXPECT_EQ(w.TextOf(items + "Item 2: 600/Check"), "v");
  EXPECT_TRUE(IsOn(w, items + "Item 1: 300"));
  EXPECT_FALSE(IsOn(w, items + "Item 2: 600"));
  const GameObject* second = w.Find(items + "Item 1: 300");
  ASSERT_NE(second, nullptr);
  // Rows go down by the item height: the first keeps the template's y of 120, and the second sits
  // 50 lower, at 70.
  EXPECT_FLOAT_EQ(second->transform().anchoredPosition().y, 120 - 50);
  w.Click(items + "Item 0: 60");
  w.Step();
  EXPECT_EQ(d.changes, (std::vector<int>{1, 0}));
  EXPECT_FALSE(d.dropdown->IsExpanded());
}

}  // namespace
}  // namespace rt::testing
