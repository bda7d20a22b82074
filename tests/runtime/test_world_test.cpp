/*
 * Tests the world that the runtime tests run in: the text dump of its objects, lookups by path,
 * scene changes and stepping by frames or by time. Scenes are registered as builder functions
 * under a path and run when LoadScene asks for that path. Recorders and a listener write down what
 * happens, which makes the order of a scene change visible.
 */
#include "runtime/testing/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/core/scene.h"
#include "runtime/core/world.h"
#include "tests/runtime/recorder.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;

// Describe() supplies what Dump prints after the type name. The quotes make an empty text visible
// as "".
struct Label : Behaviour {
  std::string_view TypeName() const override { return "Label"; }
  std::string Describe() const override { return "\"" + text + "\""; }
  std::string text;
};

// The scene argument is unused: objects created while the builder runs become part of the scene
// being loaded.
void BuildMenu(Scene&) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* group = GameObject::Create("Group", &canvas->transform());
  GameObject* title = GameObject::Create("Title", &group->transform());
  title->AddComponent<Label>()->text = "Main menu";
  GameObject* hidden = GameObject::Create("Hidden", &group->transform());
  hidden->SetActive(false);
  // The object's active flag and the component's enabled flag are separate, and the dump marks
  // each in its own place.
  hidden->AddComponent<Label>()->set_enabled(false);
}

TEST(TestWorld, DumpOfAFixedTreeIsStable) {
  rt::test::World w;
  w.world().RegisterScene("Scenes/Menu", BuildMenu);
  w.LoadScene("Scenes/Menu");
  EXPECT_EQ(w.Dump(),
            "Canvas\n"
            "  Group\n"
            "    Title [Label \"Main menu\"]\n"
            "    Hidden (inactive) [Label (disabled) \"\"]\n");
  EXPECT_EQ(w.Dump("Canvas/Group/Title"), "Title [Label \"Main menu\"]\n");
  EXPECT_EQ(w.Dump("Canvas/Nope"), "<no object Canvas/Nope>\n");
  EXPECT_TRUE(w.IsVisible("Canvas/Group/Title"));
  EXPECT_FALSE(w.IsVisible("Canvas/Group/Hidden"));
  // Find also returns inactive objects, so finding one does not mean that it can be seen.
  EXPECT_NE(w.Find("Canvas/Group/Hidden"), nullptr);
}

TEST(TestWorld, SceneLoadReplacesTheRootsButKeepsPersistentObjects) {
  Journal j;
  rt::test::World w;
  w.world().RegisterScene("Scenes/Menu", BuildMenu);
  w.world().RegisterScene("Scenes/Game", [&](Scene& scene) {
    // Written into the same journal as the hooks, to show that the old objects are gone before the
    // new scene is built.
    j.push_back("build " + scene.name());
    GameObject::Create("Board")->AddComponent<Recorder>(&j, "board");
  });
  std::vector<std::string> loaded;
  w.world().AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.name()); });
  GameObject* keeper = GameObject::Create("HttpManager(Auto)");
  DontDestroyOnLoad(keeper);
  GameObject::Create("Old")->AddComponent<Recorder>(&j, "old");
  // Takes the old object through its first frame, so its start-up entries can be cleared before
  // the scene change.
  w.Step();
  j.clear();

  w.LoadScene("Scenes/Game");  // the old scene still has its last frame
  EXPECT_THAT(j, ElementsAre("old.Update", "old.LateUpdate", "old.OnDisable", "old.OnDestroy",
                             "build Game", "board.Awake", "board.OnEnable"));
  EXPECT_THAT(loaded, ElementsAre("Game"));
  EXPECT_EQ(w.Find("Old"), nullptr);
  EXPECT_EQ(w.Find("HttpManager(Auto)"), keeper);
  EXPECT_EQ(FindObject("HttpManager(Auto)"), keeper);
  EXPECT_EQ(w.Dump(), "Board [Recorder]\n-- DontDestroyOnLoad\nHttpManager(Auto)\n");
}

TEST(TestWorld, UnknownSceneIsAnErrorAndChangesNothing) {
  rt::test::World w;
  GameObject::Create("Stays");
  EXPECT_THROW(w.LoadScene("Scenes/Nope"), std::runtime_error);
  EXPECT_TRUE(w.HasLog("LoadScene: no scene \"Scenes/Nope\"", LogLevel::Error));
  // Runs a frame after the failed load, so a replacement that was merely put off would show.
  w.Step();
  EXPECT_NE(w.Find("Stays"), nullptr);
}

TEST(TestWorld, AdvanceStepsWholeFramesUntilTheTimeHasPassed) {
  rt::test::World w({.frameTime = 0.1});
  // 0.25 / 0.1 is 2.5 frames, and a started frame is run in full, which gives 3. Advancing by 0
  // adds none.
  w.Advance(0.25);
  EXPECT_EQ(w.world().clock().frameCount(), 3);
  w.Advance(0);
  EXPECT_EQ(w.world().clock().frameCount(), 3);
}

}  // namespace
}  // namespace rt::testing
