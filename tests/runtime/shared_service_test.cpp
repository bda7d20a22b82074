/*
 * Checks that SharedService builds its instance on first use, hands the same one to later callers
 * and drops it when its object or its world ends. The fixture's Shared() passes the same recipe at
 * each call, and the journal captured by that recipe records construction and destruction. A test
 * can therefore read how many instances lived, and in what order, even after they are gone.
 */
#include "runtime/core/shared_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/core/object.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

// Writes what happens to each instance into a journal that outlives them.
struct Counter {
  Counter(std::vector<std::string>& into, int number) : journal(into), id(number) {
    journal.push_back("made " + std::to_string(id));
  }
  ~Counter() { journal.push_back("gone " + std::to_string(id)); }
  std::vector<std::string>& journal;
  int id;
  int frames = 0;
  int sceneLoads = 0;
};

class SharedServiceTest : public ::testing::Test {
 protected:
  SharedServiceTest() {
    w.world().RegisterScene("Other", [](Scene&) {});
  }

  // The recipe is passed at each call, but make runs only when there is no instance, so made
  // counts constructions and the ids start at 1.
  Counter& Shared() {
    return SharedService<Counter>::Get({
        .objectName = "Counter(AUTO)",
        .make = [this] { return std::make_unique<Counter>(journal, ++made); },
        .everyFrame = [](Counter& c) { ++c.frames; },
        .onSceneLoaded = [](Counter& c) { ++c.sceneLoads; },
    });
  }

  std::vector<std::string> journal;
  int made = 0;
  // Declared after journal because members are destroyed in reverse order: a Counter that dies
  // with the world still has a journal to write to.
  std::unique_ptr<rt::test::World> world_ = std::make_unique<rt::test::World>();
  rt::test::World& w = *world_;
};

TEST_F(SharedServiceTest, OneInstanceDrivenByAnObjectThatSurvivesSceneLoads) {
  EXPECT_EQ(SharedService<Counter>::Find(), nullptr);
  Counter& first = Shared();
  EXPECT_EQ(&Shared(), &first);
  EXPECT_EQ(SharedService<Counter>::Find(), &first);
  w.Step(3);
  EXPECT_EQ(first.frames, 3);
  w.LoadScene("Other");
  ASSERT_NE(w.Find("Counter(AUTO)"), nullptr);
  EXPECT_EQ(&Shared(), &first);
  EXPECT_EQ(first.sceneLoads, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"made 1"}));
}

TEST_F(SharedServiceTest, DestroyingItsObjectEndsItAndTheNextUseMakesAnother) {
  Shared();
  Destroy(FindObject("Counter(AUTO)"));
  w.Step();
  EXPECT_EQ(SharedService<Counter>::Find(), nullptr);
  EXPECT_EQ(Shared().id, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"made 1", "gone 1", "made 2"}));
}

TEST_F(SharedServiceTest, EndsWithItsWorldAndIsNotSeenByTheNext) {
  Shared();
  // Ends the world before the fixture does, so the entry from ~Counter can still be read.
  world_.reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"made 1", "gone 1"}));
  rt::test::World next;
  EXPECT_EQ(SharedService<Counter>::Find(), nullptr);
}

}  // namespace
}  // namespace rt::testing
