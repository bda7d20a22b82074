/*
 * Pins down when coroutine tasks resume, where their exceptions go and when their frames are
 * destroyed. A test hands a TaskSource to a coroutine, completes the source from outside and then
 * steps the world, since waiters go on at a later dispatch. Journal entries carry the frame
 * number, which shows the order of resumption and Update. A task spawned on a Screen ends with
 * that screen.
 */
#include "runtime/core/task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"
#include "runtime/core/task_registry.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt {
namespace {

using ::testing::ElementsAre;

using Journal = std::vector<std::string>;

// Reads the frame number at the moment of the entry, so "resumed 2" means the coroutine went on in
// frame 2.
std::string At(std::string what) {
  return what.append(" ").append(std::to_string(Time::frameCount()));
}

struct Screen : Script {
  std::string_view TypeName() const override { return "Screen"; }
  Journal* journal = nullptr;

  // Takes the source by value, which keeps a handle to it in the coroutine frame across the wait.
  // Doubling marks a result that passed through here: 21 arrives outside as 42.
  Task<int> Wait(TaskSource<int> source) {
    const int v = co_await source.task();
    journal->push_back(At("resumed"));
    co_return v * 2;
  }

 protected:
  void Update() override {
    if (journal) journal->push_back(At("update"));
  }
};

// The inner task is a parameter held by value, so it lives in this coroutine's frame and the whole
// chain has one owner.
Task<void> Record(Task<int> inner, Journal* j) {
  const int v = co_await std::move(inner);
  j->push_back(At("outer got " + std::to_string(v)));
}

TEST(Task, ASourceResumesItsAwaiterAtTheNextDispatchNeverInsideSetResult) {
  rt::test::World w;
  Journal j;
  auto* s = GameObject::Create("S")->AddComponent<Screen>();
  s->journal = &j;
  TaskSource<int> source;
  s->Spawn(Record(s->Wait(source), &j));
  w.Step();
  // Drops the entries of frame 1, so the list below starts with SetResult.
  j.clear();
  source.SetResult(21);  // as a button's click handler would
  j.push_back("after SetResult");
  EXPECT_FALSE(source.SetResult(5));  // only the first result counts
  w.Step();
  // The inner task resumes in the main-thread phase, before Update, and its end resumes the
  // outer one in the same dispatch.
  EXPECT_THAT(j, ElementsAre("after SetResult", "resumed 2", "outer got 42 2", "update 2"));
}

TEST(Task, AnExceptionSetOnTheSourceRethrowsAtTheAwait) {
  rt::test::World w;
  TaskSource<int> source;
  std::string caught;
  Spawn([](TaskSource<int> src, std::string* out) -> Task<void> {
    try {
      co_await src.task();
    } catch (const std::runtime_error& e) {
      *out = e.what();
    }
  }(source, &caught));
  // Spawn has already run the coroutine up to its co_await, so the exception meets a waiting task.
  source.SetException(std::make_exception_ptr(std::runtime_error("no reply")));
  w.Step();
  EXPECT_EQ(caught, "no reply");
  // An exception that the awaiting code catches counts as handled and must not reach the log.
  EXPECT_FALSE(w.HasLog("no reply"));
}

TEST(Task, FailuresNobodyAwaitsAreLoggedOnce) {
  rt::test::World w;
  TaskSource<void> source;
  Spawn([](TaskSource<void> src) -> Task<void> {
    co_await src.task();
    throw std::runtime_error("spawned failure");
  }(source));
  {
    // The body runs during the call, so the task has already failed when it is stored. The end of
    // the block then destroys it without anyone having awaited it.
    Task<void> dropped = []() -> Task<void> {
      throw std::runtime_error("dropped failure");
      // Not reached, but it makes the lambda a coroutine. Without it the exception would leave the
      // call itself instead of being stored in the task.
      co_return;
    }();
    EXPECT_TRUE(dropped.failed());
  }
  source.SetResult();
  w.Step(3);
  int spawned = 0, dropped = 0;
  for (const LogLine& line : w.Logs()) {
    EXPECT_EQ(line.level, LogLevel::Error);
    // The comparison adds 0 or 1 per log line, so a failure reported again in a later frame would
    // give 2.
    spawned += line.text.find("spawned failure") != std::string::npos;
    dropped += line.text.find("dropped failure") != std::string::npos;
  }
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(dropped, 1);
}

// Placed inside a coroutine frame, it tells when that frame is destroyed, whether or not the body
// went on after its wait.
struct Flag {
  bool* destroyed;
  ~Flag() { *destroyed = true; }
};

TEST(Task, AnOwnersTasksAreDestroyedNotResumedWhenItDies) {
  rt::test::World w;
  auto* s = GameObject::Create("S")->AddComponent<Screen>();
  TaskSource<int> source;
  bool resumed = false, frameGone = false;
  s->Spawn([](Screen* self, TaskSource<int> src, bool* res, bool* gone) -> Task<void> {
    Flag flag{gone};
    co_await src.task();
    *res = true;
    self->journal = nullptr;  // would touch a dead screen
  }(s, source, &resumed, &frameGone));
  // Destruction is requested before the result is set and both happen between two steps, so the
  // result is there when the next dispatch comes and only the owner's death holds the task back.
  Destroy(s->gameObject());
  source.SetResult(1);
  w.Step(2);
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(frameGone);
  EXPECT_EQ(w.world().Extension<TaskRegistry>().keptCount(), 0u);
}

// Two screens wait on one task made by a coroutine; the first waiter's screen dies in the
// frame the task ends. Only the live screen goes on.
TEST(Task, OnlyLiveWaitersGoOnWhenATaskTheyShareEnds) {
  rt::test::World w;
  Journal j;
  auto* first = GameObject::Create("First")->AddComponent<Screen>();
  auto* second = GameObject::Create("Second")->AddComponent<Screen>();
  first->journal = second->journal = &j;
  TaskSource<int> source;
  // Made by a coroutine of first but held by this test, so it is not among the tasks first has
  // spawned. The waiters get a pointer to it and neither owns it.
  Task<int> shared = first->Wait(source);
  auto waitOn = [](Task<int>* task, Journal* out, std::string who) -> Task<void> {
    const int v = co_await *task;
    out->push_back(who + " got " + std::to_string(v));
  };
  first->Spawn(waitOn(&shared, &j, "first"));
  second->Spawn(waitOn(&shared, &j, "second"));
  w.Step();
  j.clear();
  source.SetResult(4);
  Destroy(first->gameObject());
  w.Step();
  // The shared task still finishes and turns 4 into 8. The waiter on first leaves no entry, and
  // neither does an Update of first.
  EXPECT_THAT(j, ElementsAre("resumed 2", "second got 8", "update 2"));
}

TEST(Task, DestroyingAPendingTaskDestroysItsFrame) {
  rt::test::World w;
  TaskSource<int> source;
  bool resumed = false, frameGone = false;
  {
    Task<void> t = [](TaskSource<int> src, bool* res, bool* gone) -> Task<void> {
      Flag flag{gone};
      co_await src.task();
      *res = true;
    }(source, &resumed, &frameGone);
  }
  EXPECT_TRUE(frameGone);
  // The source outlives the coroutine that waited on it, and completing it now must not resume the
  // destroyed frame.
  source.SetResult(1);
  w.Step();
  EXPECT_FALSE(resumed);
}

TEST(Task, CompletedTasksAndDelays) {
  rt::test::World w;
  Journal j;
  Spawn([](Journal* out) -> Task<void> {
    const int now = co_await []() -> Task<int> { co_return 7; }();  // done: no suspension
    out->push_back(At("ready " + std::to_string(now)));
    co_await Delay(0.5);
    out->push_back(At("delayed"));
  }(&j));
  EXPECT_THAT(j, ElementsAre("ready 7 0"));
  w.Step(31);
  // The timer fires in frame 30; its completion resumes at the next frame's dispatch.
  EXPECT_THAT(j, ElementsAre("ready 7 0", "delayed 31"));
}

}  // namespace
}  // namespace rt
