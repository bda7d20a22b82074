/*
 * Exercises the shared HttpManager, reached through Ins(), inside a test world whose frames poll
 * it. A factory hands it fake backends and a settable real-time value drives its time-outs, so no
 * network or waiting is involved. Requests are answered through the fake's exchanges and reported
 * in the next world.Step().
 */
#include <gtest/gtest.h>

#include "framework/http/http_manager.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/object.h"
#include "runtime/core/world.h"
#include "runtime/testing/test_world.h"
#include "tests/support/http/fake_http_backend.h"

namespace xq {
namespace {

using test::FakeHttpBackend;

class SharedHttpManagerTest : public ::testing::Test {
 protected:
  SharedHttpManagerTest() {
    HttpManager::SetSharedBackendFactory([this] {
      auto backend = std::make_unique<FakeHttpBackend>();
      // The raw pointer is only good while the manager that gets this backend lives; the vector's
      // size still counts the backends made.
      backends.push_back(backend.get());
      return backend;
    });
    world.SetRealtime([this] { return realtime; });
  }
  ~SharedHttpManagerTest() override { HttpManager::SetSharedBackendFactory(nullptr); }

  double realtime = 100;
  std::vector<FakeHttpBackend*> backends;
  // Declared last so that it is destroyed first, while the clock value its callback reads still
  // exists.
  rt::test::World world;
};

TEST_F(SharedHttpManagerTest, PolledEveryFrameAndTimedOutOnTheRealClock) {
  std::vector<std::string> outcomes;
  auto record = [&](const std::optional<std::string>& error, const HttpTransfer& www) {
    outcomes.push_back(error ? *error : www.Body());
  };
  HttpManager::Ins().SimpleGet("http://x/a", record);
  HttpManager::Ins().SimpleGet("http://x/b", record);
  ASSERT_EQ(backends.size(), 1u);  // one shared runner
  backends[0]->exchanges[0]->Succeed("a");
  world.Step();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"a"}));

  // SimpleGet allows 20 s: started at 100, "b" is still waiting at 119.9 and fails at 120.
  realtime += 19.9;
  world.Step();
  EXPECT_EQ(outcomes.size(), 1u);
  realtime += 0.1;
  world.Step();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"a", "TimeOut"}));
}

TEST_F(SharedHttpManagerTest, KeptAcrossScenesAndRemadeAfterItsObjectDies) {
  HttpManager& first = HttpManager::Ins();
  first.SimpleGet("http://x/", nullptr);
  const auto exchange = backends[0]->exchanges[0];  // the backend goes with the runner
  rt::GameObject* host = rt::FindObject("HttpManager(Auto)");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->scene(), &world.world().persistentScene());  // kept across scene loads
  rt::Destroy(host);
  world.Step();
  EXPECT_TRUE(exchange->cancelled);
  HttpManager::Ins();
  EXPECT_EQ(backends.size(), 2u);
}

}  // namespace
}  // namespace xq
