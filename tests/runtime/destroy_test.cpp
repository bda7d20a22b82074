/*
 * Pins the order and timing of destruction. Tests build a small tree in a World, destroy part of
 * it and compare the hooks that Recorder components wrote to a Journal. Destruction has two
 * stages: Destroy sends OnDisable and OnDestroy and empties every Ref at once, while the memory
 * stays until the frame is stepped, so raw pointers may be used up to the next Step. Each Journal
 * is declared before its World, because tearing the World down can still write to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/recorder.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Destroy, ObjectDestroyedInsideItsOwnUpdateIsGoneAtOnceAndFreedAfterTheFrame) {
  Journal j;
  rt::test::World w;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* go = GameObject::Create("Go", &parent->transform());
  GameObject* child = GameObject::Create("Child", &go->transform());
  auto* self = go->AddComponent<Recorder>(&j, "self");
  child->AddComponent<Recorder>(&j, "child");
  // A Ref does not keep its target alive. It turns null as soon as the target is destroyed, even
  // though the raw pointer still leads to valid memory for the rest of the frame.
  Ref<GameObject> goRef = go;
  Ref<Recorder> selfRef = self;
  Ref<GameObject> childRef = child;
  w.Step();
  // Drops the creation hooks and the first frame, so that the comparison below holds only the
  // frame with the destroy.
  j.clear();

  bool sawInsideUpdate = false;
  self->onUpdate = [&](Recorder& r) {
    Destroy(r.gameObject());
    // Still inside the destroyed object's own callback: its memory must stay valid.
    sawInsideUpdate = r.destroyed() && !goRef && !selfRef && !childRef &&
                      parent->transform().childCount() == 0 && r.gameObject()->name() == "Go";
  };
  w.Step();
  EXPECT_TRUE(sawInsideUpdate);
  // Every OnDisable in the tree comes before the first OnDestroy, parent before child in both
  // passes. There is no LateUpdate for self and no Update for child, since both died during self's
  // Update.
  EXPECT_THAT(j, ElementsAre("self.Update", "self.OnDisable", "child.OnDisable", "self.OnDestroy",
                             "child.OnDestroy"));
  j.clear();
  w.Step();
  EXPECT_THAT(j, IsEmpty());
  EXPECT_EQ(goRef.get(), nullptr);
  EXPECT_THROW(goRef->name(), DeadObject);
}

TEST(Destroy, NestedAndRepeatedDestroysRunEachHookOnce) {
  Journal j;
  rt::test::World w;
  struct DestroysSibling : Recorder {
    using Recorder::Recorder;
    GameObject* victim = nullptr;
    // Writes its own entry before destroying the victim, so b's two hooks follow a.OnDestroy in
    // the journal.
    void OnDestroy() override {
      Recorder::OnDestroy();
      Destroy(victim);
      Destroy(gameObject());  // already on its way: nothing more happens
    }
  };
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* d = a->AddComponent<DestroysSibling>(&j, "a");
  d->victim = b;
  b->AddComponent<Recorder>(&j, "b");
  j.clear();
  Destroy(a);
  // No frame has run since the first call, so a is still allocated and the pointer may be passed
  // again; the repeat adds no entries.
  Destroy(a);
  EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
  EXPECT_EQ(w.world().activeScene().rootCount(), 0);
  w.Step();
}

TEST(Destroy, ComponentAloneLeavesItsObjectAndTheRectTransformCannotGo) {
  Journal j;
  rt::test::World w;
  GameObject* go = GameObject::Create("Go");
  auto* first = go->AddComponent<Recorder>(&j, "first");
  auto* second = go->AddComponent<Recorder>(&j, "second");
  j.clear();
  Destroy(first);
  EXPECT_THAT(j, ElementsAre("first.OnDisable", "first.OnDestroy"));
  // Lookups skip the destroyed component straight away, before the Step below.
  EXPECT_EQ(go->GetComponent<Recorder>(), second);
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
  w.Step();
  EXPECT_EQ(go->components().size(), 2u);  // the RectTransform and `second`

  Destroy(&go->transform());
  EXPECT_TRUE(w.HasLog("RectTransform of Go goes only with its object", LogLevel::Error));
  EXPECT_FALSE(go->transform().destroyed());
}

TEST(Destroy, UnawokenComponentsGetNoHooks) {
  Journal j;
  rt::test::World w;
  GameObject* go = GameObject::Create("Go");
  // Switched off before the component is added, so Awake never runs. A component that has not
  // awoken gets neither OnDisable nor OnDestroy.
  go->SetActive(false);
  go->AddComponent<Recorder>(&j, "never");
  Destroy(go);
  w.Step();
  EXPECT_THAT(j, IsEmpty());
}

TEST(Destroy, ObjectsMadeByHooksOfADyingTreeDieWithIt) {
  Journal j;
  rt::test::World w;
  struct Spawner : Script {
    std::string_view TypeName() const override { return "Spawner"; }
    Ref<GameObject> spawned;
    // Runs while Go is already being destroyed, so the new object joins a dying tree. Holding it
    // in a Ref lets the test see that it died too.
    void OnDisable() override { spawned = GameObject::Create("Late", transform()); }
  };
  GameObject* go = GameObject::Create("Go");
  auto* s = go->AddComponent<Spawner>();
  Destroy(go);
  // Reading s is still allowed here because Go's memory is released only by the Step below.
  EXPECT_FALSE(s->spawned);
  w.Step();
}

TEST(Destroy, DestroyChildrenEmptiesTheListAtOnce) {
  rt::test::World w;
  GameObject* root = GameObject::Create("Root");
  for (const char* name : {"a", "b", "c"}) GameObject::Create(name, &root->transform());
  root->transform().DestroyChildren();
  EXPECT_EQ(root->transform().childCount(), 0);
  w.Step();
}

// A component's destructor may still look at its transform and the children under it.
TEST(Destroy, TheTransformAndChildrenOutliveTheObjectsOtherComponents) {
  struct Watcher : Script {
    std::string_view TypeName() const override { return "Watcher"; }
    int* childrenSeen = nullptr;
    // Runs when the component's memory is released, not at Destroy. The result goes through a
    // pointer to a variable outside the World, since the component is gone by the time the test
    // looks.
    ~Watcher() override {
      const RectTransform& t = *transform();
      *childrenSeen =
          t.childCount() == 0 ? 0 : static_cast<int>(t.GetChild(0)->gameObject()->name().size());
    }
  };
  int childrenSeen = -1;
  {
    rt::test::World w;
    GameObject* go = GameObject::Create("Go");
    GameObject::Create("Child", &go->transform());
    go->AddComponent<Watcher>()->childrenSeen = &childrenSeen;
    Destroy(go);
    w.Step();
  }
  // 5 is the length of "Child", so the destructor reached the child and its name. A 0 would mean
  // that the child had already left the list, and -1 that the destructor never ran.
  EXPECT_EQ(childrenSeen, 5);
}

TEST(Destroy, WorldTeardownSendsDisableAndDestroyToWhatIsLeft) {
  Journal j;
  {
    // The inner scope ends the World before the check, with no explicit Destroy.
    rt::test::World w;
    GameObject::Create("Go")->AddComponent<Recorder>(&j, "go");
    j.clear();
  }
  EXPECT_THAT(j, ElementsAre("go.OnDisable", "go.OnDestroy"));
}

TEST(Destroy, RootsMadeWhileASceneIsTornDownGoWithItAndLeaveNoCalls) {
  Journal j;
  rt::test::World w;
  struct Respawner : Script {
    std::string_view TypeName() const override { return "Respawner"; }
    Journal* journal = nullptr;
    // Adds a new root to the scene that is being unloaded, and a timer whose lambda captures this
    // component. The timer has to go with the late object, or it would fire after the component is
    // freed.
    void OnDestroy() override {
      auto* late = GameObject::Create("Late")->AddComponent<Recorder>(journal, "late");
      late->Invoke([this] { journal->push_back("late call"); }, 0.1);
    }
  };
  w.world().RegisterScene("Scenes/Next", [](Scene&) {});
  GameObject::Create("Old")->AddComponent<Respawner>()->journal = &j;
  w.LoadScene("Scenes/Next");
  EXPECT_EQ(w.Find("Late"), nullptr);
  // Goes well past the 0.1 second delay, so a surviving call would have reached the journal by
  // now.
  w.Advance(0.5);
  EXPECT_THAT(Only(j, "OnDestroy"), ElementsAre("late.OnDestroy"));
  EXPECT_THAT(j, ::testing::Not(::testing::Contains("late call")));
}

}  // namespace
}  // namespace rt::testing
