/*
 * Checks when coroutines started on a script resume and what ends them. StartRoutine runs a
 * routine at once up to its first wait; after that the world's RoutineRunner resumes it during
 * Step when the wait is due. The tests write frame numbers or labels into journals and compare
 * order and content, and the runner's activeCount shows whether ended routines were dropped. A
 * routine ends with its body, an exception, a stop call, or the deactivation or destruction of its
 * object.
 */
#include "runtime/core/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/routine_runner.h"
#include "runtime/core/script.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt {
namespace {

using ::testing::ElementsAre;

// The script that owns the routines. With a journal it also marks each frame's LateUpdate, which
// shows whether a routine resumed before or after it; with null it stays silent.
struct Host : Script {
  std::string_view TypeName() const override { return "Host"; }
  std::vector<std::string>* journal = nullptr;

 protected:
  void LateUpdate() override {
    if (journal) journal->push_back("late " + std::to_string(Time::frameCount()));
  }
};

Host* MakeHost(std::vector<std::string>* journal = nullptr) {
  auto* h = GameObject::Create("Host")->AddComponent<Host>();
  h->journal = journal;
  return h;
}

// A coroutine keeps copies of its parameters, so the pointer survives the call, but the vector
// behind it must outlive the routine.
Routine WaitOnce(double seconds, std::vector<int64_t>* resumedAt) {
  co_await Seconds(seconds);
  resumedAt->push_back(Time::frameCount());
}

TEST(Routine, SecondsResumeAtTheFirstFrameAtOrAfterTheWait) {
  rt::test::World w;  // 60 frames a second
  std::vector<int64_t> at;
  MakeHost()->StartRoutine(WaitOnce(0.5, &at));
  // 29 frames make 0.483 s, short of the wait; frame 30 reaches 0.5 s.
  w.Step(29);
  EXPECT_TRUE(at.empty());
  w.Step();
  EXPECT_THAT(at, ElementsAre(30));
}

// The label is taken by value so that the routine owns it across its waits. It writes steps + 1
// entries: with steps 2 and a start in frame 0, those are frames 0, 1 and 2, and it ends in the
// last of them without another wait.
Routine Note(std::vector<std::string>* journal, std::string label, int steps) {
  for (int i = 0;; ++i) {
    journal->push_back(label + " " + std::to_string(Time::frameCount()));
    if (i == steps) co_return;
    co_await NextFrame();
  }
}

TEST(Routine, FirstStepRunsAtOnceAndEachWaitKindResumesWhenDue) {
  rt::test::World w;
  std::vector<std::string> j;
  Host* h = MakeHost(&j);
  bool open = false;
  // The lambda has no captures on purpose of lifetime: captures live in the lambda object, which
  // is gone after this statement, while parameters are copied into the coroutine and last as long
  // as it does.
  h->StartRoutine([](std::vector<std::string>* out, bool* gate) -> Routine {
    const auto note = [out](const char* what) {
      out->push_back(std::string(what).append(" ").append(std::to_string(Time::frameCount())));
    };
    note("start");
    co_await NextFrame();
    note("next");
    co_await Frames(3);
    note("frames");
    co_await Until([gate] { return *gate; });
    note("until");
    co_await EndOfFrame();
    note("end");
    co_await RealSeconds(0.1);
    note("real");
  }(&j, &open));
  // No frame has been stepped yet, so this entry was written inside StartRoutine.
  EXPECT_THAT(j, ElementsAre("start 0"));
  w.Step(4);
  // Frames(3) awaited in frame 1 is due in frame 4, where the routine begins to wait for the gate.
  // Opened now, the gate is seen in frame 5. RealSeconds(0.1) then takes 6 frames at 60 a second
  // and ends in frame 11.
  open = true;
  w.Step(12);
  // Waits resume in the timer phase, before LateUpdate; the end-of-frame wait after it, in the
  // frame it was awaited in.
  EXPECT_THAT(j, ElementsAre("start 0", "next 1", "late 1", "late 2", "late 3", "frames 4",
                             "late 4", "until 5", "late 5", "end 5", "late 6", "late 7", "late 8",
                             "late 9", "late 10", "real 11", "late 11", "late 12", "late 13",
                             "late 14", "late 15", "late 16"));
}

TEST(Routine, RealSecondsIgnoreTheTimeScale) {
  rt::test::World w;
  // Scaled time stands still, so the scaled wait of 0.1 s can never come due, while one real
  // second still passes in 60 frames.
  w.SetTimeScale(0);
  std::vector<int64_t> scaled, real;
  Host* h = MakeHost();
  h->StartRoutine(WaitOnce(0.1, &scaled));
  h->StartRoutine([](std::vector<int64_t>* at) -> Routine {
    co_await RealSeconds(1);
    at->push_back(Time::frameCount());
  }(&real));
  w.Step(60);
  EXPECT_THAT(real, ElementsAre(60));
  EXPECT_TRUE(scaled.empty());
}

TEST(Routine, DeactivationAndDestructionStopItButDisablingDoesNot) {
  rt::test::World w;
  std::vector<std::string> j;
  Host* a = MakeHost();
  Host* b = MakeHost();
  Host* c = MakeHost();
  a->StartRoutine(Note(&j, "a", 100));
  b->StartRoutine(Note(&j, "b", 100));
  c->StartRoutine(Note(&j, "c", 100));
  // Drops the entries the three routines wrote on starting, so that only resumed steps remain.
  j.clear();
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);  // back at once: the routine stays stopped
  b->set_enabled(false);
  Destroy(c->gameObject());
  w.Step(2);
  EXPECT_THAT(j, ElementsAre("b 1", "b 2"));
  // Only b's routine is left; those of a and c must be gone from the runner, not just silent.
  EXPECT_EQ(w.world().Extension<RoutineRunner>().activeCount(), 1u);
}

TEST(Routine, StartOnAnInactiveObjectStartsNothing) {
  rt::test::World w;
  std::vector<std::string> j;
  Host* h = MakeHost();
  h->gameObject()->SetActive(false);
  // The routine object is made before StartRoutine can refuse it, so the empty journal also shows
  // that making one runs none of its body. The returned id tests as false.
  EXPECT_FALSE(h->StartRoutine(Note(&j, "x", 1)));
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(w.HasLog("routine not started: Host is not active", LogLevel::Error));
}

TEST(Routine, StopFromInsideAndStopOfOneAmongMany) {
  rt::test::World w;
  std::vector<std::string> j;
  Host* h = MakeHost();
  const RoutineId first = h->StartRoutine(Note(&j, "first", 100));
  h->StartRoutine(Note(&j, "second", 100));
  h->StartRoutine([](Host* self, std::vector<std::string>* out) -> Routine {
    co_await NextFrame();
    out->push_back("stopping");
    self->StopAllRoutines();  // itself included: it ends when this step returns
    out->push_back("after stop");
    co_await NextFrame();
    out->push_back("never");
  }(h, &j));
  // The first routine is stopped from outside. In frame 1 the second still runs, as it was started
  // before the stopping one; the stop then ends both, so frames 2 and 3 add nothing.
  h->StopRoutine(first);
  j.clear();
  w.Step(3);
  EXPECT_THAT(j, ElementsAre("second 1", "stopping", "after stop"));
}

TEST(Routine, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  rt::test::World w;
  std::vector<std::string> j;
  Host* h = MakeHost();
  h->StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }());
  h->StartRoutine(Note(&j, "other", 2));
  // The throwing routine comes first in frame 1, and the other one still resumes in that same
  // frame and the next. The log line names the script type, then the object.
  w.Step(3);
  EXPECT_TRUE(w.HasLog("exception in routine of Host on Host: boom", LogLevel::Error));
  EXPECT_THAT(j, ElementsAre("other 0", "other 1", "other 2"));
}

TEST(Routine, ARoutineThatDestroysItsOwnObjectEndsCleanly) {
  rt::test::World w;
  Host* h = MakeHost();
  int after = 0;
  h->StartRoutine([](Host* self, int* count) -> Routine {
    co_await NextFrame();
    Destroy(self->gameObject());
    ++*count;  // still inside the step: the memory lives until the end of the frame
    co_await NextFrame();
    ++*count;
  }(h, &after));
  w.Step(3);
  EXPECT_EQ(after, 1);
  // The second wait never resumes, and the routine leaves the runner along with its object.
  EXPECT_EQ(w.world().Extension<RoutineRunner>().activeCount(), 0u);
}

// The condition runs inside the runner's walk over its routines: routines it starts grow that
// list, and a throw must still name the right owner.
TEST(Routine, AConditionThatStartsRoutinesAndThrowsIsLoggedAgainstItsOwner) {
  rt::test::World w;
  Host* h = MakeHost();
  h->StartRoutine([](Host* self) -> Routine {
    co_await Until([self]() -> bool {
      // Enough routines to make a growing list move its storage while the runner is still working
      // on the entry that called the condition.
      for (int i = 0; i < 64; ++i) {
        self->StartRoutine([]() -> Routine {
          for (;;) co_await NextFrame();
        }());
      }
      throw std::runtime_error("no answer");
    });
  }(h));
  w.Step(2);
  EXPECT_TRUE(
      w.HasLog("exception in routine wait condition of Host on Host: no answer", LogLevel::Error));
  // The 64 endless routines remain. A count of 65 would mean the failed one was kept, and 128 that
  // its condition was called again in the second frame.
  EXPECT_EQ(w.world().Extension<RoutineRunner>().activeCount(), 64u);
}

TEST(Routine, AConditionThatStopsItsOwnRoutineEndsItCleanly) {
  rt::test::World w;
  Host* h = MakeHost();
  int resumed = 0;
  h->StartRoutine([](Host* self, int* count) -> Routine {
    co_await Until([self] {
      self->gameObject()->SetActive(false);  // stops every routine of the script
      // The stop wins over the true result: the routine is already ended, so the code after the
      // wait must not run.
      return true;
    });
    ++*count;
  }(h, &resumed));
  w.Step(2);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(w.world().Extension<RoutineRunner>().activeCount(), 0u);
}

}  // namespace
}  // namespace rt
