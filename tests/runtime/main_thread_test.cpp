/*
 * Tests the ways to hand work to the main thread. Actions are queued in a running World and
 * executed by Step on the thread that calls it, and an action queued from within another waits for
 * a later frame.
 */
#include "runtime/core/main_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;

TEST(MainThread, PostsFromOtherThreadsRunOnTheNextFrameInOrder) {
  rt::test::World w;
  std::vector<int> seen;
  std::vector<std::thread::id> threads;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) {
      MainThread::Post([&, i] {
        seen.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  // Joining first guarantees that all 100 posts are queued before the Step. The two vectors need
  // no lock, since only the stepping thread touches them.
  poster.join();
  EXPECT_TRUE(seen.empty());
  w.Step();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThread, ActionPostedByAnActionWaitsOneFrame) {
  rt::test::World w;
  std::vector<int64_t> frames;
  NextFrame([&] {
    frames.push_back(Time::frameCount());
    NextFrame([&] { frames.push_back(Time::frameCount()); });
    // The exception is caught and logged for this action alone; the nested NextFrame still records
    // frame 2.
    MainThread::Post([] { throw std::runtime_error("posted failure"); });
  });
  w.Step(3);
  EXPECT_THAT(frames, ElementsAre(1, 2));
  EXPECT_TRUE(w.HasLog("exception in main-thread action: posted failure", LogLevel::Error));
}

TEST(MainThread, EndOfFrameRunsAfterTheFrameAndARegistrationFromItWaits) {
  rt::test::World w;
  std::vector<std::string> order;
  After(0, [&] { order.push_back("timer"); });
  EndOfFrame([&] {
    order.push_back("end " + std::to_string(Time::frameCount()));
    EndOfFrame([&] { order.push_back("end " + std::to_string(Time::frameCount())); });
  });
  w.Step(3);
  // The timer is due in the first frame and runs before that frame's end actions. The nested
  // registration moves to frame 2, and the third Step adds nothing.
  EXPECT_THAT(order, ElementsAre("timer", "end 1", "end 2"));
}

TEST(MainThread, PostWithoutARunningWorldIsRefused) {
  EXPECT_FALSE(MainThread::Post([] {}));
}

}  // namespace
}  // namespace rt::testing
