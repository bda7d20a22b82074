/*
 * Checks what Instantiate carries over from a template or a live object. The tests change the
 * source after it is built, copy it and compare the two: references inside the copied tree must
 * lead into the copy, references to the outside keep their target, and current values win over
 * those in the template. Only registered component types can be copied, which is why the demo
 * components are used here and Recorder serves as the unregistered case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/recorder.h"
#include "tests/support/runtime/demo_components.h"

namespace rt::testing {
namespace {

using demo::Clicker;
using demo::Demo;
using demo::Label;
using demo::Row;
using ::testing::ElementsAre;

const std::filesystem::path kAssets = RT_TEST_ASSETS;

TEST(Instantiate, CopyOfALiveRowPointsIntoTheCopy) {
  rt::test::World w({.assets = kAssets.string()});
  auto tpl = Assets::Load<Template>("UI/RowList");
  ASSERT_NE(tpl, nullptr);
  GameObject& list = Must(Instantiate(*tpl));
  GameObject& row = ChildOf(list, "Content/Row");
  // Makes the live row differ from its template, so that the test can tell which of the two the
  // copy was made from.
  ComponentOf<Label>(ChildOf(row, "Text")).text = "changed";

  GameObject& copy = Must(Instantiate(row, row.transform().parent()));
  EXPECT_EQ(copy.name(), "Row(Clone)");
  EXPECT_EQ(copy.transform().parent(), row.transform().parent());
  EXPECT_EQ(&ChildOf(list, "Content/Row(Clone)"), &copy);
  const Row& original = ComponentOf<Row>(row);
  const Row& copied = ComponentOf<Row>(copy);
  EXPECT_EQ(copied.label.get(), &ComponentOf<Label>(ChildOf(copy, "Text")));
  EXPECT_NE(copied.label.get(), original.label.get());
  EXPECT_EQ(copied.label->text, "changed");  // live values, not the template's
  EXPECT_EQ(copied.owner.get(), &list);      // outside the row: the same target
}

TEST(Instantiate, CopyKeepsPersistentCallsRetargetedAndDropsCodeListeners) {
  rt::test::World w({.assets = kAssets.string()});
  GameObject& original = Must(Instantiate(*Assets::Load<Template>("UI/Demo")));
  int listenerCalls = 0;
  // A listener added from code belongs to this one instance, unlike the persistent calls that come
  // with the template.
  ComponentOf<Clicker>(ChildOf(original, "Buttons/Ok")).onClick.AddListener([&] {
    ++listenerCalls;
  });
  ChildOf(original, "TitleText").SetActive(false);
  Demo& originalDemo = ComponentOf<Demo>(original);
  originalDemo.set_enabled(false);

  GameObject& copy = Must(Instantiate(original));
  // Each copy appends its own suffix: the template gave "Demo(Clone)", and copying that object
  // adds a second one.
  EXPECT_EQ(copy.name(), "Demo(Clone)(Clone)");
  Demo& copyDemo = ComponentOf<Demo>(copy);
  EXPECT_FALSE(copyDemo.enabled());
  EXPECT_FALSE(ChildOf(copy, "TitleText").activeSelf());
  EXPECT_EQ(copyDemo.icon, originalDemo.icon);  // assets are shared
  EXPECT_EQ(copyDemo.margins.right, 6);
  Clicker& copyClicker = Must(copyDemo.BtnOk.get());
  EXPECT_EQ(&copyClicker, &ComponentOf<Clicker>(ChildOf(copy, "Buttons/Ok")));
  // The count covers code listeners only: it is 0 here, yet Invoke below still makes the two
  // persistent calls.
  EXPECT_EQ(copyClicker.onClick.listenerCount(), 0u);
  copyClicker.onClick.Invoke();
  // The calls land on the copy's own Demo and leave the original's list empty. They arrive
  // although copyDemo is disabled.
  EXPECT_THAT(copyDemo.calls, ElementsAre("OnOk", "OnCount(3)"));
  EXPECT_TRUE(originalDemo.calls.empty());
  EXPECT_EQ(listenerCalls, 0);
}

TEST(Instantiate, UnregisteredComponentsAreLeftOutWithAnError) {
  Journal j;
  rt::test::World w;
  GameObject* go = GameObject::Create("Go");
  go->AddComponent<Recorder>(&j, "r");
  go->AddComponent<Label>()->text = "kept";
  GameObject& copy = Must(Instantiate(*go));
  // The unregistered component is skipped, but the copy goes on and the Label beside it arrives
  // with its value.
  EXPECT_EQ(copy.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(ComponentOf<Label>(copy).text, "kept");
  EXPECT_TRUE(w.HasLog("Instantiate: Go: component Recorder is not registered and is not copied",
                       LogLevel::Error));
}

TEST(Instantiate, WorldPlacementIsKeptOnlyWhenAsked) {
  rt::test::World w;
  GameObject* a = GameObject::Create("A");
  a->transform().set_localScale({2, 2, 1});
  a->transform().set_anchoredPosition({100, 0});
  GameObject* item = GameObject::Create("Item");
  item->transform().set_anchoredPosition({10, 20});
  // With false, the local values are taken over unchanged, so (10, 20) now counts from A and is
  // scaled by it.
  GameObject& local = Must(Instantiate(*item, &a->transform(), false));
  EXPECT_EQ(local.transform().anchoredPosition(), (Vec2{10, 20}));
  GameObject& kept = Must(Instantiate(*item, &a->transform(), true));
  // With true, the local values are recomputed to hold the item in place. A stands at (100, 0)
  // with scale 2, so the offset from A becomes ((10 - 100) / 2, 20 / 2) = (-45, 10) and the local
  // x and y scale 0.5.
  EXPECT_EQ(kept.transform().position().xy(), (Vec2{10, 20}));
  EXPECT_EQ(kept.transform().lossyScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace rt::testing
