/*
 * Checks a list of callbacks in which each stays registered only as long as its subscription
 * object lives. Invoke calls them in the order of subscribing, and a callback may end another
 * subscription, or the multicast itself, while the call is running.
 */
#include "core/client/multicast.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "runtime/testing/test_world.h"

namespace xq {
namespace {

TEST(Multicast, SubscriptionsEndWithTheirOwners) {
  rt::test::World world;  // captures the log
  Multicast<int> multicast;
  std::vector<int> seen;
  auto first = multicast.Subscribe([&](int v) { seen.push_back(v); });
  auto thrower = multicast.Subscribe([](int) { throw std::runtime_error("bad listener"); });
  // Held in an optional so that the test can end this subscription while the others go on.
  std::optional<Multicast<int>::Subscription> second =
      multicast.Subscribe([&](int v) { seen.push_back(v * 10); });
  multicast.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10}));  // the throw did not stop the last one
  EXPECT_TRUE(world.HasLog("bad listener", rt::LogLevel::Error));

  second.reset();
  multicast.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
  // The throwing callback is still counted: an error does not unsubscribe it.
  EXPECT_EQ(multicast.Count(), 2u);
}

TEST(Multicast, ACallbackUnsubscribedDuringInvokeIsSkipped) {
  Multicast<> multicast;
  std::optional<Multicast<>::Subscription> later;
  int laterCalls = 0;
  // The callback refers to later before it is filled, which works because it reads the variable
  // only during Invoke.
  auto first = multicast.Subscribe([&] { later.reset(); });
  later = multicast.Subscribe([&] { ++laterCalls; });
  multicast.Invoke();
  EXPECT_EQ(laterCalls, 0);
}

// A callback may end the owner of the multicast (the client configuration goes with a restart).
TEST(Multicast, ACallbackThatEndsItsMulticastEndsTheCall) {
  auto multicast = std::make_unique<Multicast<>>();
  int laterCalls = 0;
  // This frees the multicast while its own Invoke is still running, so Invoke must not touch its
  // members after the callback returns.
  auto first = multicast->Subscribe([&] { multicast.reset(); });
  auto later = multicast->Subscribe([&] { ++laterCalls; });
  multicast->Invoke();
  EXPECT_EQ(laterCalls, 0);
  EXPECT_FALSE(later.Active());
}

TEST(Multicast, ASubscriptionMayOutliveItsMulticast) {
  // Declared outside the block so that the multicast dies first; the subscription must then see
  // that its list is gone.
  Multicast<>::Subscription subscription;
  {
    Multicast<> multicast;
    subscription = multicast.Subscribe([] {});
    EXPECT_TRUE(subscription.Active());
  }
  EXPECT_FALSE(subscription.Active());
  subscription.Reset();  // nothing left to remove from
}

}  // namespace
}  // namespace xq
