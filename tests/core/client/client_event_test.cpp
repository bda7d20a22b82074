/*
 * Checks how an event passes its arguments to registered listeners, in which order, and what
 * happens when a listener throws, changes the list or ends the client. Registering and triggering
 * both need a living client, so the fixture creates one before each test and clears all events
 * afterwards. Listeners made by Note() append their name to calls_, which the tests compare after
 * a trigger.
 */
#include "core/client/client_event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

class ClientEventTest : public ::testing::Test {
 protected:
  void SetUp() override { Client::Create(); }
  void TearDown() override { Events::Ins().RemoveAll(); }

  // A listener that notes its name, and the args it got.
  EventListener Note(std::string name) {
    // The listener writes into the fixture through this, so it must not be triggered once the test
    // object is gone.
    return [this, name](const ClientEvent&, const EventArgs& args) {
      calls_.push_back(name);
      lastArgs_ = args;
    };
  }

  rt::test::World world_;
  ClientEvent evt_;
  std::vector<std::string> calls_;
  EventArgs lastArgs_;
};

TEST_F(ClientEventTest, EventsAreNumberedInTheOrderTheyAreMade) {
  ClientEvent second;
  ClientEvent third;
  // evt_ is made with the fixture and the client is created between it and second, so creating a
  // client must not use up a number.
  EXPECT_EQ(second.ID(), evt_.ID() + 1);
  EXPECT_EQ(third.ID(), evt_.ID() + 2);
}

TEST_F(ClientEventTest, ListenersRunInRegistrationOrderAndARemovalTakesOneRegistration) {
  evt_.Trigger();  // nobody registered: nothing happens
  evt_.Register(Note("A"));
  evt_.Register(Note("B"));
  const ListenerHandle secondA = evt_.Register(Note("A"));
  evt_.Trigger({std::any(true), std::any(7)});
  EXPECT_EQ(calls_, (std::vector<std::string>{"A", "B", "A"}));
  ASSERT_EQ(lastArgs_.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(lastArgs_[1]), 7);

  calls_.clear();
  // The handle stands for one registration, not for a name: the A registered last goes, and the
  // first A stays in front of B.
  evt_.Remove(secondA);
  evt_.Remove(secondA);  // already gone: nothing changes
  evt_.Trigger();
  EXPECT_EQ(calls_, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ClientEventTest, AnEmptiedChainTakesNewListeners) {
  const ListenerHandle only = evt_.Register(Note("A"));
  evt_.Remove(only);
  evt_.Trigger();
  EXPECT_TRUE(calls_.empty());
  evt_.Register(Note("B"));
  evt_.Trigger();
  EXPECT_EQ(calls_, (std::vector<std::string>{"B"}));
  calls_.clear();
  evt_.RemoveAll();
  evt_.Trigger();
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ClientEventTest, AThrowingListenerEndsTheTriggerAndIsLogged) {
  evt_.Register(Note("first"));
  evt_.Register([](const ClientEvent&, const EventArgs&) { throw std::runtime_error("boom"); });
  evt_.Register(Note("third"));
  // Trigger catches the error itself and gives up on the remaining listeners, whereas
  // Multicast::Invoke goes on to the next callback.
  EXPECT_NO_THROW(evt_.Trigger());
  EXPECT_EQ(calls_, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(world_.HasLog("boom", rt::LogLevel::Error));
}

TEST_F(ClientEventTest, ChangesDuringATriggerCountFromTheNextOne) {
  ListenerHandle self = 0;
  // self is captured by reference because its value is known only after Register returns. The
  // running trigger keeps to the listeners it started with, so B still follows and "late" waits
  // for the second round.
  self = evt_.Register([&](const ClientEvent& e, const EventArgs&) {
    calls_.push_back("remover");
    e.Remove(self);
    e.Register(Note("late"));
  });
  evt_.Register(Note("B"));
  evt_.Trigger();
  EXPECT_EQ(calls_, (std::vector<std::string>{"remover", "B"}));
  calls_.clear();
  evt_.Trigger();
  EXPECT_EQ(calls_, (std::vector<std::string>{"B", "late"}));
}

// A listener may end the client (a restart); the listeners after it belong to modules that
// are gone by then.
TEST_F(ClientEventTest, ATriggerStopsWhenTheClientGoesAwayDuringIt) {
  evt_.Register([&](const ClientEvent&, const EventArgs&) {
    calls_.push_back("restarts");
    // The client goes while Trigger is still in its loop, so the loop must notice this before it
    // calls the next listener.
    Client::Ins()->Destroy();
  });
  evt_.Register(Note("old module"));
  evt_.Trigger();
  EXPECT_EQ(calls_, (std::vector<std::string>{"restarts"}));
}

TEST(ClientEventWithoutClient, IsIgnoredBeforeTheClientExistsAndAfterItIsGone) {
  rt::test::World world;
  ClientEvent evt;
  int calls = 0;
  // The registration is dropped, not kept for later: the trigger after Create still leaves the
  // count at 0.
  evt.Register([&](const ClientEvent&, const EventArgs&) { ++calls; });  // no client yet
  Client* client = Client::Create();
  evt.Trigger();
  EXPECT_EQ(calls, 0);

  evt.Register([&](const ClientEvent&, const EventArgs&) { ++calls; });
  client->Destroy();
  evt.Trigger();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Client::Ins(), nullptr);
}

}  // namespace
}  // namespace xq
