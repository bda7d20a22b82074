/*
 * Pins when the runtime calls each script hook. Recorder components append their hooks to a
 * Journal while the tests switch objects and components on and off, attach trees and step frames.
 * Two moments have to be kept apart: Awake and OnEnable run inside the call that adds a component
 * to an active object or activates its object, while Start, Update and LateUpdate wait for the
 * next Step. Many tests therefore check the journal once before stepping and again after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/recorder.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Lifecycle, NewComponentAwakesEnablesAndStartsBeforeItsFirstUpdate) {
  Journal j;
  rt::test::World w;
  GameObject::Create("A")->AddComponent<Recorder>(&j, "a");
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
  w.Step();
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
  j.clear();
  w.Step();
  EXPECT_THAT(j, ElementsAre("a.Update", "a.LateUpdate"));
}

TEST(Lifecycle, DeactivatingAParentDisablesEveryEnabledBehaviourBelowOnce) {
  Journal j;
  rt::test::World w;
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  GameObject* grandchild = GameObject::Create("Grandchild", &child->transform());
  GameObject* off = GameObject::Create("Off", &root->transform());
  root->AddComponent<Recorder>(&j, "root");
  child->AddComponent<Recorder>(&j, "child");
  grandchild->AddComponent<Recorder>(&j, "grand");
  // Two behaviours here are out of play on their own account: grandOff is disabled itself, and off
  // sits on an object that is inactive itself. Neither may appear when the root is toggled.
  grandchild->AddComponent<Recorder>(&j, "grandOff")->set_enabled(false);
  off->SetActive(false);
  off->AddComponent<Recorder>(&j, "off");
  w.Step();
  j.clear();

  root->SetActive(false);
  root->SetActive(false);  // no change, no hooks
  EXPECT_THAT(j, ElementsAre("root.OnDisable", "child.OnDisable", "grand.OnDisable"));
  EXPECT_FALSE(grandchild->activeInHierarchy());
  // activeSelf is the object's own flag, while activeInHierarchy also needs its ancestors to be
  // active. Because the own flag is left alone, switching the root back on restores exactly what
  // was on before.
  EXPECT_TRUE(grandchild->activeSelf());
  j.clear();
  w.Step();
  EXPECT_THAT(j, IsEmpty());  // inactive scripts get no updates

  root->SetActive(true);
  EXPECT_THAT(j, ElementsAre("root.OnEnable", "child.OnEnable", "grand.OnEnable"));
  j.clear();
  w.Step();
  EXPECT_THAT(Only(j, "Start"), IsEmpty());  // start ran once, before
  EXPECT_THAT(Only(j, "Awake"), IsEmpty());
}

TEST(Lifecycle, ComponentOnAnInactiveObjectWaitsForActivationToAwake) {
  Journal j;
  rt::test::World w;
  GameObject* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  GameObject* go = GameObject::Create("Go", &parent->transform());
  go->AddComponent<Recorder>(&j, "go");
  w.Step(3);
  EXPECT_THAT(j, IsEmpty());

  // Activating an ancestor is enough to wake the component. Awake and OnEnable run before this
  // call returns, and Start follows in the next frame.
  parent->SetActive(true);
  EXPECT_THAT(j, ElementsAre("go.Awake", "go.OnEnable"));
  w.Step();
  EXPECT_THAT(Only(j, "Start"), ElementsAre("go.Start"));
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled) {
  Journal j;
  rt::test::World w;
  GameObject* go = GameObject::Create("Go");
  // Built detached, so that the component can be disabled before anything awakes.
  auto detached = GameObject::CreateDetached("Go2");
  auto* r = detached->AddComponent<Recorder>(&j, "r");
  r->set_enabled(false);
  EXPECT_THAT(j, IsEmpty());
  // Ownership of the object moves into the tree, but the object itself stays where it is, so r
  // remains valid.
  GameObject::Attach(std::move(detached), &go->transform());
  // Awake depends on the object being active and not on the component being enabled; OnEnable,
  // Start and the updates need both.
  EXPECT_THAT(j, ElementsAre("r.Awake"));
  w.Step(2);
  EXPECT_THAT(j, ElementsAre("r.Awake"));

  r->set_enabled(true);
  w.Step();
  EXPECT_THAT(j, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST(Lifecycle, ComponentDisabledBeforeItsStartStartsWhenEnabledAgain) {
  Journal j;
  rt::test::World w;
  auto* r = GameObject::Create("Go")->AddComponent<Recorder>(&j, "r");
  // Disables the component between its OnEnable and its first frame. Start is postponed by this,
  // not lost.
  r->set_enabled(false);
  w.Step();
  EXPECT_THAT(Only(j, "Start"), IsEmpty());
  r->set_enabled(true);
  w.Step();
  EXPECT_THAT(Only(j, "Start"), ElementsAre("r.Start"));
}

TEST(Lifecycle, AttachedTreeIsCompleteBeforeAnyAwakeRunsDepthFirst) {
  Journal j;
  rt::test::World w;
  struct Probe : Recorder {
    using Recorder::Recorder;
    int childrenAtAwake = -1;
    // Takes the count at the moment of Awake. Read after Attach, it would be 2 even if the
    // children had joined late.
    void Awake() override {
      Recorder::Awake();
      childrenAtAwake = gameObject()->transform().childCount();
    }
  };
  auto root = GameObject::CreateDetached("Root");
  auto* probe = root->AddComponent<Probe>(&j, "root");
  // Creating a child under a detached parent keeps the child detached too, so none of its hooks
  // run until the root is attached.
  GameObject::Create("A", &root->transform())->AddComponent<Recorder>(&j, "a");
  GameObject::Create("B", &root->transform())->AddComponent<Recorder>(&j, "b");
  EXPECT_THAT(j, IsEmpty());

  GameObject::Attach(std::move(root));
  EXPECT_EQ(probe->childrenAtAwake, 2);
  // Each object finishes both Awake and OnEnable before the next one begins, so a.Awake can rely
  // on the root being enabled but not on b being awake.
  EXPECT_THAT(j, ElementsAre("root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                             "b.OnEnable"));
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheOthersStillRun) {
  Journal j;
  rt::test::World w;
  struct Throws : Script {
    std::string_view TypeName() const override { return "Throws"; }
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject* go = GameObject::Create("Go");
  go->AddComponent<Throws>();
  // Shares the object with the throwing script. Its two Updates in two frames show that the
  // exception neither skips the other component nor stops later frames.
  go->AddComponent<Recorder>(&j, "after");
  w.Step(2);
  EXPECT_THAT(Only(j, "Update"), ElementsAre("after.Update", "after.Update"));
  EXPECT_TRUE(w.HasLog("exception in Update of Throws on Go: boom", LogLevel::Error));
}

TEST(Lifecycle, HooksThatChangeTheTreeSettleConsistently) {
  Journal j;
  rt::test::World w;
  // A child's OnEnable switches its parent off again while the parent is being activated:
  // the child's sibling must never see OnEnable, and the child gets its OnDisable.
  struct Veto : Recorder {
    using Recorder::Recorder;
    void OnEnable() override {
      Recorder::OnEnable();
      transform()->parent()->gameObject()->SetActive(false);
    }
  };
  GameObject* parent = GameObject::Create("Parent");
  // The parent is off while the children are added, so both of them wait and are then woken by the
  // single SetActive(true) below.
  parent->SetActive(false);
  GameObject::Create("First", &parent->transform())->AddComponent<Veto>(&j, "first");
  GameObject::Create("Second", &parent->transform())->AddComponent<Recorder>(&j, "second");
  parent->SetActive(true);
  EXPECT_FALSE(parent->activeSelf());
  // The second child gets no Awake either: activation stops reaching siblings once the parent is
  // off again, and no hook of the second child is left pending.
  EXPECT_THAT(j, ElementsAre("first.Awake", "first.OnEnable", "first.OnDisable"));
}

TEST(Lifecycle, ApplicationPauseReachesActiveScriptsOnly) {
  Journal j;
  rt::test::World w;
  GameObject::Create("On")->AddComponent<Recorder>(&j, "on");
  GameObject::Create("Off")->AddComponent<Recorder>(&j, "off")->set_enabled(false);
  j.clear();
  w.Pause();
  // A repeated Pause is not a change of state and sends nothing, so the journal holds one Pause
  // and one Resume.
  w.Pause();
  w.Resume();
  EXPECT_THAT(j, ElementsAre("on.Pause", "on.Resume"));
}

}  // namespace
}  // namespace rt::testing
