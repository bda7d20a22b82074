/*
 * Pins down the order in which a UI stack tells its screens that they are spawned, shown, paused,
 * resumed, closed and despawned. A cover starts a new page and hides the one below, while an
 * overlay adds a group to the top page. Ops loads test templates, opens them and keeps the
 * resulting groups; the screens write their hooks to the shared Journal(), which is cleared after
 * the preparation and then compared line by line. Other tests look at the object tree, the pool of
 * idle instances and the logs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "framework/ui/stack/ui_stack.h"
#include "runtime/assets/resources.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "tests/framework/ui/hook_journal.h"

namespace xq::ZUI::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// A stack and the groups it opened, by the name of their first template. Every open loads
// its templates afresh.
struct Ops {
  TestStack* stack;
  // Entries remain after their groups have left the stack, and opening another group with the same
  // first template replaces the entry.
  std::map<std::string, UIGroupPtr> groups;

  static std::shared_ptr<rt::Template> Tpl(const std::string& name) {
    auto tpl = rt::Assets::Load<rt::Template>("UI/Test/" + name);
    if (!tpl) throw std::runtime_error("missing test template " + name);
    return tpl;
  }

  UIGroupPtr Open(bool cover, std::initializer_list<const char*> names) {
    UIStack::Templates list;
    for (const char* n : names) list.push_back(Tpl(n));
    UIGroupPtr g = cover ? stack->Cover(list, false, {}) : stack->Overlay(list, {});
    // The names must not be empty, as begin() is dereferenced. An open that throws leaves no
    // entry.
    groups[*names.begin()] = g;
    return g;
  }
  UIGroupPtr Cover(std::initializer_list<const char*> names) { return Open(true, names); }
  UIGroupPtr Overlay(std::initializer_list<const char*> names) { return Open(false, names); }
};

class StackTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }

  // Finds an instance by its clone name, hidden or not. Items without an instance are skipped; if
  // several match, the last one in the map's name order is returned, and null if there is none.
  rt::GameObject* Shown(const std::string& label) {
    rt::GameObject* found = nullptr;
    for (const auto& [name, group] : ops.groups) {
      for (UIItem& item : group->Items()) {
        rt::GameObject* ins = item.Instance();
        if (ins && ins->name() == label + "(Clone)") found = ins;
      }
    }
    return found;
  }

  rt::test::World w{{.assets = XQ_UI_TEST_ASSETS}};
  Ops ops{rt::GameObject::Create("Stack")->AddComponent<TestStack>(), {}};
};

struct Scenario {
  const char* name;
  std::function<void(Ops&)> before;  // its hooks are not checked
  std::function<void(Ops&)> act;
  Lines expected;
};

TEST(Stack, HookSequences) {
  const Scenario scenarios[] = {
      {"overlay on an empty stack pauses nothing",
       [](Ops&) {},
       [](Ops& o) { o.Overlay({"A"}); },
       {"A spawned", "A show"}},
      {"a second overlay pauses only the group beneath it",
       [](Ops& o) {
         // Opening B has already paused A, so when C opens there is just B left to tell.
         o.Overlay({"A"});
         o.Overlay({"B"});
       },
       [](Ops& o) { o.Overlay({"C"}); },
       {"B pause", "C spawned", "C show"}},
      {"back from an overlay resumes only the group beneath it",
       [](Ops& o) {
         o.Overlay({"A"});
         o.Overlay({"B"});
         o.Overlay({"C"});
       },
       [](Ops& o) { o.stack->Back(true); },
       {"C close", "C despawn", "B resume"}},
      {"cover pauses every group of the page",
       [](Ops& o) {
         // B and C share one group, yet both hear the cover, as does A in the group below.
         o.Cover({"A"});
         o.Overlay({"B", "C"});
       },
       [](Ops& o) { o.Cover({"D"}); },
       {"A pause cover", "B pause cover", "C pause cover", "D spawned", "D show"}},
      {"back from a page's only group resumes every screen of the page below",
       [](Ops& o) {
         o.Cover({"A"});
         o.Overlay({"B", "C"});
         o.Cover({"D"});
       },
       [](Ops& o) { o.stack->Back(true); },
       {"D close", "D despawn", "A resume cover", "B resume cover", "C resume cover"}},
      {"back to the top group does nothing",
       [](Ops& o) {
         o.Cover({"A"});
         o.Overlay({"B"});
       },
       [](Ops& o) { o.stack->BackTo(o.groups["B"], true); },
       {}},
      {"back to across a page and past a dialog",
       [](Ops& o) {
         // Two pages, A with B and C with D, unwind from the top. B closes without first being
         // resumed, and A hears two resumes since it had been paused twice: by B over it and by
         // the page over both.
         o.Cover({"A"});
         o.Overlay({"B"});
         o.Cover({"C"});
         o.Overlay({"D"});
       },
       [](Ops& o) { o.stack->BackTo(o.groups["A"], true); },
       {"D close", "D despawn", "C close", "C despawn", "B close", "B despawn", "A resume cover",
        "A resume"}},
      {"back to a group of the page below resumes it from the cover only",
       [](Ops& o) {
         // B was paused by the cover alone. A hears the cover's resume as well but no plain one,
         // since B still lies over it.
         o.Cover({"A"});
         o.Overlay({"B"});
         o.Cover({"C"});
       },
       [](Ops& o) { o.stack->BackTo(o.groups["B"], true); },
       {"C close", "C despawn", "A resume cover", "B resume cover"}},
      {"back to an unknown group stops at the root group and resumes it",
       [](Ops& o) {
         // E's group stays in the map after it is closed, which gives BackTo a target it cannot
         // find. R was already resumed from E's dialog, so the resume from the cover is the one
         // still due.
         o.stack->rootGroup = o.Cover({"R"});
         o.Overlay({"E"});
         o.stack->Back(true);  // E's group is no longer on the stack
         o.Cover({"A"});
         o.Overlay({"B"});
       },
       [](Ops& o) { o.stack->BackTo(o.groups["E"], true); },
       {"B close", "B despawn", "A close", "A despawn", "R resume cover"}},
      {"back to an unknown group past a dialog over the root resumes the root both ways",
       [](Ops& o) {
         o.stack->rootGroup = o.Cover({"R"});
         o.Overlay({"A"});
       },
       [](Ops& o) { o.stack->BackTo(nullptr, true); },
       {"A close", "A despawn", "R resume"}},
      {"back on the root group closes nothing",
       [](Ops& o) { o.stack->rootGroup = o.Cover({"R"}); },
       [](Ops& o) { o.stack->Back(true); },
       {}},
      {"back to with no root closes everything and resumes nothing",
       [](Ops& o) {
         // Neither a target nor a root stops the walk, so both groups close and no screen is left
         // to resume.
         o.Cover({"A"});
         o.Overlay({"B"});
       },
       [](Ops& o) { o.stack->BackTo(nullptr, true); },
       {"B close", "B despawn", "A close", "A despawn"}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    rt::test::World world{{.assets = XQ_UI_TEST_ASSETS}};
    Ops o{rt::GameObject::Create("Stack")->AddComponent<TestStack>(), {}};
    Journal().clear();
    s.before(o);
    // Drops the hooks of the preparation, so expected lists those of act alone.
    Journal().clear();
    s.act(o);
    EXPECT_THAT(Journal(), ElementsAreArray(s.expected));
  }
}

TEST_F(StackTest, CoverHidesThePageBelowAndBackShowsItAgain) {
  ops.Cover({"A"});
  ops.Overlay({"B"});
  // The instances are noted before the cover, so the checks show that the same objects are hidden
  // and come back, not new ones.
  rt::GameObject* a = Shown("A");
  rt::GameObject* b = Shown("B");
  ops.Cover({"C"});
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  ops.stack->Back(true);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(ops.stack->Pages().size(), 1u);
}

TEST_F(StackTest, NothingToCloseIsLogged) {
  ops.stack->Back(true);
  EXPECT_TRUE(w.HasLog("没有任何界面可以回退", rt::LogLevel::Error));
  ops.stack->BackTo(nullptr, true);
  EXPECT_TRUE(w.HasLog("fail", rt::LogLevel::Error));
  ops.stack->rootGroup = ops.Cover({"R"});
  ops.Cover({"A"});
  ops.stack->BackTo(nullptr, true);
  EXPECT_EQ(ops.stack->TopGroup(), ops.stack->rootGroup);
  EXPECT_EQ(w.Logs().size(), 3u);
}

TEST_F(StackTest, GroupsGetAStretchedContainerAndLaterScreensDrawAbove) {
  ops.Overlay({"A", "B"});
  UIGroupPtr second = ops.Overlay({"C"});
  rt::RectTransform& root = Must(ops.stack->transform());
  ASSERT_EQ(root.childCount(), 2);
  EXPECT_EQ(root.GetChild(0)->gameObject()->name(), "Group");
  EXPECT_EQ(root.GetChild(1)->gameObject(), second->Container());
  EXPECT_EQ(Must(second->Container()).transform().anchorMax(), (rt::Vec2{1, 1}));
  rt::RectTransform& first = *root.GetChild(0);
  ASSERT_EQ(first.childCount(), 2);
  EXPECT_EQ(first.GetChild(0)->gameObject()->name(), "A(Clone)");
  EXPECT_EQ(first.GetChild(1)->gameObject()->name(), "B(Clone)");

  // Without a group object the screen hangs directly under the stack as its last child, and
  // closing it leaves just the two earlier containers.
  ops.stack->CreateGroupObject = false;
  UIGroupPtr bare = ops.Overlay({"D"});
  EXPECT_EQ(bare->Container(), nullptr);
  EXPECT_EQ(root.GetChild(root.childCount() - 1)->gameObject()->name(), "D(Clone)");
  ops.stack->Back(true);
  EXPECT_EQ(root.childCount(), 2);
}

TEST_F(StackTest, PoolReusesIdleInstancesAndSkipsDestroyedOnes) {
  ops.Overlay({"A"});
  rt::GameObject* first = Shown("A");
  // The first A is still open, so the pool has nothing idle and a second instance is made.
  UIGroupPtr second = ops.Overlay({"A"});
  rt::GameObject* other = second->Items()[0].Instance();
  EXPECT_NE(first, other);

  ops.stack->Back(false);  // keeps the second instance idle
  EXPECT_FALSE(other->activeSelf());
  EXPECT_EQ(other->transform().parent(), ops.stack->transform());
  ops.Overlay({"B"});
  UIGroupPtr again = ops.Overlay({"A"});
  EXPECT_EQ(again->Items()[0].Instance(), other);
  rt::RectTransform& container = Must(again->Container()).transform();
  // The reused instance has to move from the stack into the new container, as the last child, and
  // become active again.
  EXPECT_EQ(container.GetChild(container.childCount() - 1)->gameObject(), other);
  EXPECT_TRUE(other->activeInHierarchy());

  ops.stack->Back(false);
  // Destroying the idle instance leaves a dead entry in the pool. The next open logs it, passes
  // over it and spawns a new one.
  rt::Destroy(other);
  Journal().clear();
  UIGroupPtr fresh = ops.Overlay({"A"});
  EXPECT_NE(fresh->Items()[0].Instance(), nullptr);
  EXPECT_TRUE(w.HasLog("生成物体:UI/Test/A时出错，回收池中的一个实例为空", rt::LogLevel::Error));
  EXPECT_THAT(Journal(), ElementsAre("B pause", "A spawned", "A show"));
}

TEST_F(StackTest, AnInstanceDestroyedWhileOpenIsLeftOutOfItsGroupsHooks) {
  ops.Overlay({"A", "B"});
  // With A gone its group goes on with B alone: A gets no further hook, and closing the group
  // still empties the stack.
  rt::Destroy(Shown("A"));
  Journal().clear();
  ops.Overlay({"C"});
  ops.stack->Back(true);
  EXPECT_THAT(Journal(),
              ElementsAre("B pause", "C spawned", "C show", "C close", "C despawn", "B resume"));
  ops.stack->Back(true);
  EXPECT_TRUE(ops.stack->Pages().empty());
}

TEST_F(StackTest, OnlyTheRootObjectsComponentsHearHooks) {
  ops.Overlay({"Nested"});
  ops.stack->Back(true);
  EXPECT_THAT(Journal(),
              ElementsAre("outer spawned", "outer show", "outer close", "outer despawn"));
}

TEST_F(StackTest, SingleScreenStaysReachableUntilClosed) {
  ops.Overlay({"Single"});
  SingleScreen* first = SingleScreen::Ins;
  ASSERT_NE(first, nullptr);
  ops.Cover({"A"});
  EXPECT_EQ(SingleScreen::Ins, first);

  // A second stack opens the same screen and takes Ins over. Closing the first must then leave Ins
  // alone, and closing the second clears it rather than handing it back.
  Ops other{rt::GameObject::Create("Other")->AddComponent<TestStack>(), {}};
  other.Overlay({"Single"});
  SingleScreen* second = SingleScreen::Ins;
  EXPECT_NE(second, first);
  ops.stack->Back(true);  // the page over the first
  ops.stack->Back(true);  // the first
  EXPECT_EQ(SingleScreen::Ins, second);
  other.stack->Back(true);
  EXPECT_EQ(SingleScreen::Ins, nullptr);
}

// A hook may close screens inside the call that runs it, even the page being covered.
TEST_F(StackTest, ACoveredPageThatClosesItselfLeavesTheNewPageOnTop) {
  ops.stack->rootGroup = ops.Cover({"R"});
  ops.Cover({"LeavesWhenCovered"});
  Journal().clear();
  // Covering runs the pause hook, which closes the page before C is spawned. R is therefore
  // resumed first and C lands above it, giving two pages; R gets no second pause.
  UIGroupPtr top = ops.Cover({"C"});
  EXPECT_THAT(Journal(), ElementsAre("L pause cover", "L close", "L despawn", "R resume cover",
                                     "C spawned", "C show"));
  ASSERT_EQ(ops.stack->Pages().size(), 2u);
  EXPECT_EQ(ops.stack->TopGroup(), top);
  EXPECT_EQ(ops.stack->Pages().front()->Last(), ops.stack->rootGroup);
}

TEST_F(StackTest, TypedReceiverGetsTheOpenArgumentsAndMismatchesReachTheOpener) {
  UIGroupPtr g = ops.stack->Overlay({ops.Tpl("Args")}, rt::MakeArgs("hello", 3));
  ArgsScreen& screen = Must(g->GetComponent<ArgsScreen>());
  EXPECT_EQ(screen.title, "hello");
  EXPECT_EQ(screen.count, 3);
  // Swapped types and a missing argument both throw, and the exception passes through the stack to
  // whoever opened the screen.
  EXPECT_THROW(ops.stack->Overlay({ops.Tpl("Args")}, rt::MakeArgs(3, "hello")), rt::ArgsMismatch);
  EXPECT_THROW(ops.stack->Cover({ops.Tpl("Args")}, false, rt::MakeArgs("one")), rt::ArgsMismatch);
}

}  // namespace
}  // namespace xq::ZUI::testing
