#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/client/client.h"
#include "core/native/native_module.h"
#include "runtime/core/time.h"
#include "tests/core/native/hosted_client.h"

namespace xq::testing {
namespace {

int32_t CallbackIdOf(const JObjectPtr& call) {
  const JArrayPtr args = call["args"]->AsArray();
  return args[args->Count() - 1]->AsInt();
}

// Runs in a process of its own, so that the ids counted for the whole process start afresh.
TEST(NativeCallbackIds, CountFromOneForTheWholeProcessAcrossARestart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HostedClient hosted(R"({"answers": {"login": {"value": {}, "delay": 1}}})");
        hosted.world().world().RegisterScene("Menu", [](rt::Scene&) {});
        hosted.StartAndWait();
        hosted.native().Login(nullptr, [](const JObjectPtr&) { std::exit(3); });
        hosted.native().Login(nullptr, nullptr);
        std::vector<int32_t> ids;
        for (const JObjectPtr& call : hosted.Calls("init")) ids.push_back(CallbackIdOf(call));
        for (const JObjectPtr& call : hosted.Calls("login")) ids.push_back(CallbackIdOf(call));
        // A new client after a restart goes on counting; the old client's late answer finds
        // no callback of the new one to run.
        Client::RestartGame();
        hosted.Step();
        hosted.StartAndWait();
        hosted.Advance(1.5);
        for (const JObjectPtr& call : hosted.Calls("init")) ids.push_back(CallbackIdOf(call));
        if (ids != std::vector<int32_t>{1, 2, -1, 1, 3}) {
          for (int32_t id : ids) std::cerr << id << ' ';
          std::exit(1);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(NativeCallbacks, AnAnswerRunsItsCallbackOnceTwoFramesAfterItIsSent) {
  HostedClient hosted(R"({"answers": {"restore": {"value": {"n": 1}, "twice": true}}})");
  hosted.StartAndWait();
  std::vector<int64_t> frames;
  std::vector<std::string> contents;
  const int64_t k = rt::Time::frameCount();
  // Sent from the host's thread between frames k and k + 1.
  hosted.native().Restore(nullptr, [&](const JObjectPtr& answer) {
    frames.push_back(rt::Time::frameCount());
    contents.push_back(answer ? answer->ToString() : "none");
  });
  hosted.Step();
  EXPECT_TRUE(frames.empty());
  hosted.Step(3);
  EXPECT_EQ(frames, std::vector<int64_t>{k + 2});
  EXPECT_EQ(contents, std::vector<std::string>{R"({"n":1})"});

  // No callback: -1 goes out, and the host's answer to it runs nothing.
  hosted.native().Login(nullptr, nullptr);
  hosted.Step(3);
  EXPECT_EQ(CallbackIdOf(hosted.Calls("login").at(0)), -1);
  EXPECT_EQ(hosted.Answers(-1).size(), 1u);
}

TEST(NativeCallbacks, EachCallbackIsItsOwnExceptionBoundary) {
  HostedClient hosted;
  hosted.StartAndWait();
  bool secondRan = false;
  hosted.native().Restore(nullptr, [](const JObjectPtr&) { throw std::runtime_error("boom"); });
  hosted.native().Restore(nullptr, [&](const JObjectPtr&) { secondRan = true; });
  hosted.Step(3);
  EXPECT_TRUE(secondRan);
  EXPECT_TRUE(hosted.world().HasLog("boom", rt::LogLevel::Error));
}

TEST(NativeCallbacks, ManyAnswersFromTheHostsThreadRunOnceEachOnTheMainThreadInOrder) {
  HostedClient hosted;
  hosted.StartAndWait();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  int offThread = 0;
  for (int i = 0; i < 200; ++i) {
    hosted.native().Restore(nullptr, [&, i](const JObjectPtr&) {
      order.push_back(i);
      if (std::this_thread::get_id() != mainThread) ++offThread;
    });
    if (i % 7 == 0) hosted.world().Step();  // frames go on while the host is still sending
  }
  hosted.Step(3);
  std::vector<int> expected(200);
  for (int i = 0; i < 200; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
  EXPECT_EQ(offThread, 0);
}

}  // namespace
}  // namespace xq::testing
