/*
 * Tests the menu stack on a bare ModMenu: access by type, opening templates by path, and the rule
 * that the last group stays. The screens in the test templates write their hooks into the shared
 * Journal, so a test can compare the exact order of events as text. That journal is static, which
 * is why SetUp empties it before each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/stack/ui_mod.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "tests/framework/ui/hook_journal.h"

namespace xq::ZUI::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ModTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }

  rt::test::World w{{.assets = XQ_UI_TEST_ASSETS}};
  // Initialized after w, since creating an object needs the world to exist.
  ModMenu* menu = rt::GameObject::Create("Menu")->AddComponent<ModMenu>();
};

TEST_F(ModTest, TypedStacksAreReachableWhileTheyExist) {
  EXPECT_EQ(UIMod<ModMenu>::Ins, menu);
  auto* tips = rt::GameObject::Create("Tips")->AddComponent<ModTip>();
  EXPECT_EQ(UIMod<ModTip>::Ins, tips);
  EXPECT_EQ(UIMod<ModMenu>::Ins, menu);
  // Each stack type has its own Ins: destroying the menu clears its pointer without a frame step
  // and leaves the tip stack's alone.
  rt::Destroy(menu->gameObject());
  EXPECT_EQ(UIMod<ModMenu>::Ins, nullptr);
  EXPECT_EQ(UIMod<ModTip>::Ins, tips);
}

TEST_F(ModTest, AMissingTemplateIsRefusedBeforeTheStackChanges) {
  menu->Cover({"UI/Test/R"}, false);
  Journal().clear();
  // A exists and only the second path fails, so the empty journal proves that every path is
  // checked before the first screen is spawned.
  EXPECT_EQ(menu->Overlay({"UI/Test/A", "UI/Test/Missing"}), nullptr);
  EXPECT_EQ(menu->Cover({"UI/Test/Nowhere"}, false), nullptr);
  EXPECT_EQ(menu->Spawn("UI/Test/Nothing"), nullptr);
  EXPECT_THAT(Journal(), IsEmpty());
  EXPECT_EQ(menu->Pages().size(), 1u);
  EXPECT_EQ(menu->Pages().back()->Groups().size(), 1u);
  EXPECT_TRUE(w.HasLog("UI/Test/Missing", rt::LogLevel::Error));
  EXPECT_TRUE(w.HasLog("UI/Test/Nowhere", rt::LogLevel::Error));
}

TEST_F(ModTest, OpensTemplatesByPathWithArguments) {
  UIGroupPtr g = menu->Overlay({"UI/Test/A", "UI/Test/Args"}, rt::MakeArgs("t", 7));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Must(g->GetComponent<ArgsScreen>()).count, 7);
  EXPECT_THAT(Journal(), ElementsAre("A spawned", "A show"));
}

TEST_F(ModTest, SpawnMakesAnInstanceOutsideEveryPage) {
  rt::GameObject& tip = Must(menu->Spawn("UI/Test/A"));
  EXPECT_EQ(tip.transform().parent(), menu->transform());
  EXPECT_TRUE(menu->Pages().empty());
  EXPECT_THAT(Journal(), ElementsAre("A spawned"));
}

TEST_F(ModTest, MainStackKeepsItsLastGroup) {
  menu->Cover({"UI/Test/A"}, false);
  menu->Back(true);
  EXPECT_TRUE(w.HasLog("没有任何界面可以回退", rt::LogLevel::Error));
  EXPECT_EQ(menu->Pages().size(), 1u);

  // An overlay sends A a plain pause, while a cover sends "pause cover"; the matching resume
  // carries the same distinction. The refused Back above adds nothing to the journal.
  menu->Overlay({"UI/Test/B"});
  menu->Back(true);
  EXPECT_EQ(menu->Pages().back()->Groups().size(), 1u);
  menu->Cover({"UI/Test/C"}, false);
  menu->Back(true);
  EXPECT_EQ(menu->Pages().size(), 1u);
  EXPECT_THAT(Journal(),
              ElementsAre("A spawned", "A show", "A pause", "B spawned", "B show", "B close",
                          "B despawn", "A resume", "A pause cover", "C spawned", "C show",
                          "C close", "C despawn", "A resume cover"));
}

}  // namespace
}  // namespace xq::ZUI::testing
