/*
 * Checks how toggles in a group keep one another in step, through direct setters and through
 * clicks. MakeTabs builds three grouped toggles whose listeners write to one shared log, so the
 * tests can compare the order of events as well as the final states. The log starts empty and is
 * cleared between phases.
 */
#include "runtime/ui/toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/testing/test_world.h"
#include "runtime/ui/toggle_group.h"
#include "ui_fixture.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Tabs {
  ToggleGroup* group;
  std::vector<Toggle*> toggles;
  std::vector<Graphic*> marks;
  std::vector<std::string> heard;
};

// Three toggles "T0".."T2" in one group, each with a check mark, the first on.
void MakeTabs(rt::test::World& w, Tabs& tabs, bool allowSwitchOff = false) {
  GameObject* root = MakeCanvas("Panel");
  tabs.group = root->AddComponent<ToggleGroup>();
  tabs.group->allowSwitchOff = allowSwitchOff;
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string("T").append(std::to_string(i));
    // Centres fall at -200, 0 and 200. With the default width of 100 the toggles do not overlap,
    // so a click by path reaches the one it names.
    GameObject* go = MakeChild(root, name, {float(i) * 200 - 200, 0});
    go->AddComponent<Swatch>();
    Toggle* t = go->AddComponent<Toggle>();
    Graphic* mark = MakeChild(go, "Mark", {}, {20, 20})->AddComponent<Swatch>();
    t->set_graphic(mark);
    // The starting state is set silently, before the toggle joins the group and before the
    // listener is attached, so setup leaves nothing in heard.
    t->SetIsOnWithoutNotify(i == 0);
    t->set_group(tabs.group);
    // The name is captured by value because the loop's string is gone after this pass.
    t->onValueChanged.AddListener([&tabs, name](bool on) {
      tabs.heard.push_back(std::string(name).append(on ? " on" : " off"));
    });
    tabs.toggles.push_back(t);
    tabs.marks.push_back(mark);
  }
  w.Step();
}

TEST(ToggleGroup, TurningOneOnTurnsTheOthersOffFirst) {
  rt::test::World w;
  Tabs tabs;
  MakeTabs(w, tabs);
  tabs.toggles[1]->set_isOn(true);
  EXPECT_THAT(tabs.heard, ElementsAre("T0 off", "T1 on"));
  // No Step since the setter: the marks switch their tint alpha at once.
  EXPECT_EQ(tabs.marks[0]->tint().a, 0);
  EXPECT_EQ(tabs.marks[1]->tint().a, 1);
  EXPECT_THAT(tabs.group->ActiveToggles(), ElementsAre(tabs.toggles[1]));

  tabs.heard.clear();
  w.Click("Panel/T2");
  w.Step();
  EXPECT_THAT(tabs.heard, ElementsAre("T1 off", "T2 on"));
  tabs.heard.clear();
  w.Click("Panel/T2");  // the last one on stays on, and nobody hears of it
  w.Step();
  EXPECT_THAT(tabs.heard, IsEmpty());
  EXPECT_TRUE(tabs.toggles[2]->isOn());
}

TEST(ToggleGroup, SwitchingOffWhenAllowedAndEnsuringOneOn) {
  rt::test::World w;
  Tabs tabs;
  MakeTabs(w, tabs, /*allowSwitchOff=*/true);
  w.Click("Panel/T0");
  w.Step();
  EXPECT_THAT(tabs.heard, ElementsAre("T0 off"));
  EXPECT_FALSE(tabs.group->AnyTogglesOn());

  // A group that must keep one on turns on its first toggle when it starts with none.
  GameObject* other = MakeCanvas("Other");
  auto* group = other->AddComponent<ToggleGroup>();
  Toggle* a = MakeChild(other, "A")->AddComponent<Toggle>();
  Toggle* b = MakeChild(other, "B")->AddComponent<Toggle>();
  // Neither toggle is on when the group first steps, and A joined first, so A is the one turned
  // on.
  a->set_group(group);
  b->set_group(group);
  w.Step();
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->isOn());
}

}  // namespace
}  // namespace rt::testing
