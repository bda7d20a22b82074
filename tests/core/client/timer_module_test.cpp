/*
 * Drives TimerModule on a test world's clock and checks its repeating timers, kept by an interval
 * in seconds, and its one-shots, kept by a Unix time. Most tests use TimerTest, which starts a
 * client and sets the login flag by hand, since nothing fires while logged out. Actions made by
 * Note() record name and time, and the tests take that list after an Advance to compare order and
 * moment. Timers fire in checks a little more than a second apart, and the spans given to Advance
 * are chosen around that gap.
 */
#include "core/client/timer_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int64_t kStart = 1'700'000'000;

// A started client with the network and timer modules, logged in unless told otherwise.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    InstallClientAssembly();
    // The network module goes in beside the timers because LogIn() switches the flag that it
    // holds.
    Client::InstallModuleAssembly([](Client& c) {
      c.AddModule(c.Network);
      c.AddModule(c.Timer);
    });
    client_ = Client::Create();
    client_->Config->ServerURL.clear();  // no game server: the login state is the test's own
    client_->Init(nullptr);
    timer_ = client_->Timer;
    LogIn(true);
  }

  void LogIn(bool on) { client_->Network->IsLogin = on; }
  // Notes each firing as "name@unscaled time".
  TimerModule::Action Note(std::string name) {
    // The time is read when the action runs, not when Note() is called. The action holds the
    // fixture's pointer, so it must not run after the fixture is gone.
    return
        [this, name] { fired_.push_back(name + "@" + std::to_string(rt::Time::unscaledTime())); };
  }
  // Hands the list over and leaves it empty, so each expectation sees only the firings since the
  // last call.
  std::vector<std::string> TakeFired() { return std::exchange(fired_, {}); }

  // Members are built before the constructor body runs, so the world is there when the client is
  // created. Its Unix time starts at kStart, which makes a one-shot for kStart due at once.
  rt::test::World w_{{.assets = XQ_CLIENT_TEST_ASSETS, .unixTime = kStart}};
  Client* client_ = nullptr;
  TimerModule* timer_ = nullptr;
  std::vector<std::string> fired_;
};

// "a@12.3" -> "a".
std::vector<std::string> Names(const std::vector<std::string>& fired) {
  std::vector<std::string> names;
  // A name without '@' comes through whole, because find then gives npos; the actions that push
  // plain "self" or "one-shot" rely on this.
  for (const std::string& f : fired) names.push_back(f.substr(0, f.find('@')));
  return names;
}

TEST_F(TimerTest, ActionsOfOneIntervalShareAFiringAndGoSeparately) {
  const auto a = timer_->AddUpdateTimer(60, Note("a"));
  timer_->AddUpdateTimer(60, Note("b"));
  // At 59.5 s the interval of 60 has not passed. Two more seconds reach 61.5, which leaves room
  // for a check after the timers come due.
  w_.Advance(59.5);
  EXPECT_THAT(TakeFired(), IsEmpty());
  w_.Advance(2);
  const std::vector<std::string> first = TakeFired();
  ASSERT_THAT(Names(first), ElementsAre("a", "b"));
  // The names have one letter, so what is left is "@time", and equal text means the same moment.
  EXPECT_EQ(first[0].substr(1), first[1].substr(1));  // in the same check

  // Interval and handle must both match. The first two calls change nothing and only the third
  // takes "a" out, so "b" goes on alone.
  timer_->RemoveUpdateTimer(60, 12345);  // never added
  timer_->RemoveUpdateTimer(30, a);      // not under that interval
  timer_->RemoveUpdateTimer(60, a);
  w_.Advance(61);
  EXPECT_THAT(Names(TakeFired()), ElementsAre("b"));
}

TEST_F(TimerTest, ChecksAreMoreThanASecondApart) {
  std::vector<double> times;
  // Half a second is shorter than the gap between checks, so the action runs once in each check
  // and the noted times are those of the checks.
  timer_->AddUpdateTimer(0.5f, [&] { times.push_back(rt::Time::unscaledTime()); });
  w_.Advance(10);
  // Gaps below 1.1 s put about nine checks into ten seconds (10 / 1.1 is 9.09), so 8 leaves one to
  // spare.
  ASSERT_GE(times.size(), 8u);
  EXPECT_GT(times.front(), 1.0);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 1.0);
    EXPECT_LT(times[i] - times[i - 1], 1.1);
  }
}

TEST_F(TimerTest, NothingFiresWhileLoggedOutAndMissedFiringsAreNotCaughtUp) {
  LogIn(false);
  timer_->AddUpdateTimer(1, Note("second"));
  timer_->AddUpdateTimer(60, Note("minute"));
  timer_->AddTimer(kStart + 5, Note("once"));
  w_.Advance(200);
  EXPECT_THAT(TakeFired(), IsEmpty());

  LogIn(true);
  w_.Step();  // the first frame logged in checks at once
  // In 200 s the minute timer came due three times, at 60, 120 and 180, yet it fires once. "once"
  // was added last but leads, because one-shots go before repeating timers.
  EXPECT_THAT(Names(TakeFired()), ElementsAre("once", "second", "minute"));
  w_.Advance(2.5);
  EXPECT_THAT(Names(TakeFired()), ElementsAre("second", "second"));
}

TEST(TimerGate, NothingFiresBeforeTheClientHasStarted) {
  rt::test::World w;
  std::function<void()> held;
  // Keeps the completion callback instead of calling it, which holds the client in start-up until
  // the test calls held().
  struct Holder : BaseModule {
    explicit Holder(std::function<void()>& slot) : slot_(slot) {}
    void Init(const JsonLiteDB&, std::function<void()> done) override { slot_ = std::move(done); }
    std::string_view ModuleName() const override { return "Holder"; }
    std::function<void()>& slot_;
  };
  Client::InstallModuleAssembly([&held](Client& c) {
    c.AddModule(c.Timer);
    BaseModule* holder = nullptr;
    c.AddModule(holder, std::make_unique<Holder>(held));
  });
  // This client has no network module, so the login state comes from a source that says yes. That
  // leaves the unfinished start as the one thing holding the timer back.
  TimerModule::SetLoginSource([] { return true; });
  Client* client = Client::Create();
  client->Init(nullptr);
  int fired = 0;
  client->Timer->AddUpdateTimer(1, [&] { ++fired; });
  w.Advance(5);
  EXPECT_EQ(fired, 0);
  held();
  // The five seconds waited are not made up for: the first frame after start-up fires the
  // one-second timer once.
  w.Step();
  EXPECT_EQ(fired, 1);
  TimerModule::SetLoginSource(nullptr);
}

TEST_F(TimerTest, DueOneShotsFireInOneCheckEarliestFirstAndAreGone) {
  timer_->AddTimer(kStart + 50, Note("late"));
  timer_->AddTimer(kStart + 5, Note("c"));
  timer_->AddTimer(kStart + 3, Note("a"));
  const auto b = timer_->AddTimer(kStart + 3, Note("b"));
  // No check has run by 0.5 s. The jump of the Unix time then makes +3, +3 and +5 due together,
  // but not +50, and one more second brings a single check.
  w_.Advance(0.5);
  w_.SetUnixTime(kStart + 10);
  w_.Advance(1);
  const std::vector<std::string> fired = TakeFired();
  // The order is by due time and then by adding: "c" was added before "a" and "b" but is due two
  // seconds later.
  ASSERT_THAT(Names(fired), ElementsAre("a", "b", "c"));
  EXPECT_EQ(fired[0].substr(1), fired[2].substr(1));

  timer_->RemoveTimer(kStart + 3, b);  // already gone: nothing happens
  w_.Advance(5);
  EXPECT_THAT(TakeFired(), IsEmpty());
  w_.SetUnixTime(kStart + 50);
  w_.Advance(1.1);
  EXPECT_THAT(Names(TakeFired()), ElementsAre("late"));
}

TEST_F(TimerTest, AThrowingActionIsLoggedAndTheCheckGoesOn) {
  // Of each kind, the throwing action is added first, so the one behind it shows whether the check
  // went on.
  timer_->AddTimer(kStart, [] { throw std::runtime_error("one-shot broke"); });
  timer_->AddTimer(kStart, Note("after the one-shot"));
  timer_->AddUpdateTimer(1, [] { throw std::runtime_error("repeating broke"); });
  timer_->AddUpdateTimer(1, Note("after the repeating"));
  w_.Advance(3.5);
  // 3.5 s hold three checks: the one-shot goes in the first, the repeating timer in all three.
  EXPECT_THAT(Names(TakeFired()), ElementsAre("after the one-shot", "after the repeating",
                                              "after the repeating", "after the repeating"));
  size_t oneShotErrors = 0;
  for (const rt::LogLine& line : w_.Logs()) {
    if (line.text.find("one-shot broke") != std::string::npos) ++oneShotErrors;
  }
  // A one-shot is used up even if it throws; were it kept, the three checks would log three
  // errors.
  EXPECT_EQ(oneShotErrors, 1u);
  EXPECT_TRUE(w_.HasLog("exception in a timer action: repeating broke", rt::LogLevel::Error));
}

TEST_F(TimerTest, ActionsMayRemoveAndAddTimersDuringACheck) {
  // Declared ahead and captured by reference, because the actions need handles that the Add calls
  // return only later.
  TimerModule::Handle self = 0, later = 0, laterShot = 0;
  timer_->AddTimer(kStart, [&] {
    fired_.push_back("one-shot");
    timer_->RemoveTimer(kStart, laterShot);
    timer_->AddTimer(kStart, Note("added one-shot"));
  });
  laterShot = timer_->AddTimer(kStart, Note("removed one-shot"));
  // The online-gift button hides itself from its own one-second update.
  self = timer_->AddUpdateTimer(1, [&] {
    fired_.push_back("self");
    timer_->RemoveUpdateTimer(1, self);
    timer_->RemoveUpdateTimer(1, later);
    timer_->AddUpdateTimer(1, Note("added"));
  });
  later = timer_->AddUpdateTimer(1, Note("removed"));
  // This span holds one check. A timer removed by an earlier action of the check no longer fires,
  // and one added during it waits for the next check, even "added one-shot", which is already due.
  w_.Advance(1.05);
  EXPECT_THAT(Names(TakeFired()), ElementsAre("one-shot", "self"));
  w_.Advance(1.05);
  EXPECT_THAT(Names(TakeFired()), ElementsAre("added one-shot", "added"));
}

}  // namespace
}  // namespace xq
