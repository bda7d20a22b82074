/*
 * Checks how the client starts, ends and restarts its modules. Init runs each module's Init in
 * list order, and each one has to call its continuation before the next begins; then every module
 * gets Ready, the caller's callback runs, and only after that does IsInited turn true. Test
 * modules come in through InstallModuleAssembly and write their steps to a shared Trace. An
 * assembly has to be installed before the client is created, and each test here installs its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_event.h"
#include "core/client/system_module.h"
#include "core/client/timer_module.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

// The start-up steps: information lines (a module may also report problems of its own, such as
// a missing host app).
std::vector<std::string> LinesFrom(const rt::test::World& world, std::string_view first) {
  std::vector<std::string> lines;
  bool on = false;
  for (const rt::LogLine& line : world.Logs()) {
    // Once the first line is found, on stays true, so lines logged earlier are dropped. If it is
    // never found, the result is empty.
    on = on || line.text == first;
    if (on && line.level == rt::LogLevel::Info) lines.push_back(line.text);
  }
  return lines;
}

TEST(ClientStartUp, BootsTheThirtyModulesInOrder) {
  rt::test::World world({.assets = XQ_CLIENT_TEST_ASSETS});
  InstallClientAssembly();
  Client* client = Client::Create();
  bool inited = false;
  client->Init([&] { inited = true; });
  // No frame has been stepped, so all thirty continuations must have run before Init returned.
  ASSERT_TRUE(inited);

  const std::vector<std::string> order = {
      "SystemModule",    "NativeModule",   "AdsModule",          "AnalytcsModule", "NetworkModule",
      "LoginModule",     "IAPModule",      "NotificationModule", "TimerModule",    "IconModule",
      "PlayerModule",    "StallModule",    "FriendModule",       "ActivityModel",  "EndGameModel",
      "ItemModule",      "TimeBoxModel",   "BagModule",          "ShopModule",     "SkinModule",
      "OnlineGiftModel", "LuckyTurnModel", "FlashSalesModel",    "SignModel",      "BrenikModule",
      "FirstPayModel",   "VipModel",       "SeasonModule",       "WatchGameModel", "RankModel"};
  // Every Init comes before the first Ready, so a module's Ready can count on all the others being
  // initialised. With the opening and closing lines this makes 2 * 30 + 2 = 62 texts.
  std::vector<std::string> expected = {"客户端开始初始化"};
  for (const auto& name : order) expected.push_back("Init " + name);
  for (const auto& name : order) expected.push_back("Ready " + name);
  expected.push_back("客户端初始化结束");
  EXPECT_EQ(LinesFrom(world, "客户端开始初始化"), expected);

  ASSERT_EQ(client->modList.size(), 30u);
  // modList keeps the order in which modules start, so index 8 is the ninth name above,
  // TimerModule.
  EXPECT_EQ(static_cast<BaseModule*>(client->System), client->modList[0]);
  EXPECT_EQ(client->modList[8]->ModuleName(), "TimerModule");
  // The one engine-component module lives on the client's own object.
  EXPECT_EQ(client->gameObject()->GetComponent<TimerModule>(), client->Timer);
}

// Test modules: each notes its steps; one can hold its continuation.
struct Trace {
  std::vector<std::string> steps;
  // The continuation of the holding module; calling it resumes start-up from the test.
  std::function<void()> held;
};

class TestModule : public BaseModule {
 public:
  TestModule(Trace& trace, std::string name, bool holds)
      : trace_(trace), name_(std::move(name)), holds_(holds) {}
  void Init(const JsonLiteDB& db, std::function<void()> done) override {
    trace_.steps.push_back("Init " + name_);
    // The step is noted only when the database has a Probe table. In a world made without the test
    // assets it is missing, which is why the expected steps differ between tests.
    if (db["Probe"]) trace_.steps.push_back("table");
    if (holds_) {
      // Init returns without calling the continuation, which halts start-up at this module.
      trace_.held = std::move(done);
    } else {
      done();
    }
  }
  void Ready() override { trace_.steps.push_back("Ready " + name_); }
  void Destroy() override { trace_.steps.push_back("Destroy " + name_); }
  std::string_view ModuleName() const override { return name_; }

 private:
  Trace& trace_;
  std::string name_;
  bool holds_;
};

// Three modules with the second holding start-up until the test lets it go.
void InstallThree(Trace& trace) {
  // The installed function keeps a reference to the trace after InstallThree has returned, so it
  // may run only while that trace lives. Only B holds.
  Client::InstallModuleAssembly([&trace](Client& client) {
    for (const char* name : {"A", "B", "C"}) {
      BaseModule* module = nullptr;
      client.AddModule(module, std::make_unique<TestModule>(trace, name, std::string(name) == "B"));
    }
  });
}

TEST(ClientStartUp, AHoldingModuleStopsStartUpUntilItContinues) {
  Trace trace;  // outlives the world, whose end destroys the modules
  rt::test::World world({.assets = XQ_CLIENT_TEST_ASSETS});
  InstallThree(trace);
  Client* client = Client::Create();
  std::vector<bool> initedDuringCallback;
  client->Init([&] {
    trace.steps.push_back("done");
    // Notes the flag while the callback runs. It is still false there and true once held() has
    // returned, so code in the callback must not wait for IsInited.
    initedDuringCallback.push_back(Client::IsInited());
  });
  // Each module starts with the loaded table database.
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"Init A", "table", "Init B", "table"}));
  trace.steps.clear();
  EXPECT_FALSE(Client::IsInited());
  EXPECT_FALSE(world.HasLog("客户端初始化结束"));

  // Resumes after B: C is initialised, then all three get Ready in list order, all within this one
  // call.
  trace.held();
  EXPECT_EQ(trace.steps,
            (std::vector<std::string>{"Init C", "table", "Ready A", "Ready B", "Ready C", "done"}));
  EXPECT_EQ(initedDuringCallback, std::vector<bool>{false});
  EXPECT_TRUE(Client::IsInited());
}

TEST(ClientStartUp, AContinuationAfterTheClientIsGoneGoesNoFurther) {
  Trace trace;  // outlives the world, whose end destroys the modules
  rt::test::World world;
  InstallThree(trace);
  Client* client = Client::Create();
  client->Init([&] { trace.steps.push_back("done"); });
  client->Destroy();
  // The continuation outlives the client that gave it out, so it has to do nothing now: no Init C,
  // no Ready and no "done". C is destroyed although its Init never ran, so a module's Destroy
  // cannot rely on its Init.
  trace.held();
  EXPECT_EQ(trace.steps,
            (std::vector<std::string>{"Init A", "Init B", "Destroy A", "Destroy B", "Destroy C"}));
}

TEST(ClientDestroy, AModuleWhoseDestroyThrowsStopsNeitherTheOthersNorTheEnd) {
  struct Throwing : TestModule {
    using TestModule::TestModule;
    void Destroy() override {
      // Notes the step before throwing, so the trace proves that the module was reached.
      TestModule::Destroy();
      throw std::runtime_error("cannot let go");
    }
  };
  Trace trace;  // outlives the world, whose end destroys the modules
  rt::test::World world;
  Client::InstallModuleAssembly([&trace](Client& client) {
    BaseModule* module = nullptr;
    client.AddModule(module, std::make_unique<Throwing>(trace, "A", false));
    client.AddModule(module, std::make_unique<TestModule>(trace, "B", false));
  });
  Client* client = Client::Create();
  // Init accepts a null callback when nobody waits for the end of start-up.
  client->Init(nullptr);
  trace.steps.clear();
  client->Destroy();
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"Destroy A", "Destroy B"}));
  EXPECT_EQ(Client::Ins(), nullptr);  // no pointer to a client about to be freed
  EXPECT_TRUE(world.HasLog("cannot let go", rt::LogLevel::Error));
}

TEST(ClientRestart, OnlyTheNewModulesHearEventsAfterARestart) {
  // Static, so the same event serves the clients before and after the restart. A listener of the
  // first client would still be called through it if the restart did not drop its registration.
  static const ClientEvent evt;
  struct Listener : BaseModule {
    explicit Listener(std::vector<int>& heard, int generation)
        : heard_(heard), generation_(generation) {}
    void Init(const JsonLiteDB&, std::function<void()> done) override {
      // The listener holds this, which dangles once its client's modules are freed.
      evt.Register([this](const ClientEvent&, const EventArgs&) { heard_.push_back(generation_); });
      done();
    }
    std::string_view ModuleName() const override { return "Listener"; }
    std::vector<int>& heard_;
    int generation_;
  };
  std::vector<int> heard;
  int generation = 0;
  Client::InstallModuleAssembly([&](Client& client) {
    BaseModule* module = nullptr;
    // The counter rises each time modules are assembled, so the first client's listener notes 1
    // and the restarted one's notes 2.
    client.AddModule(module, std::make_unique<Listener>(heard, ++generation));
  });

  rt::test::World world;
  // Loading the scene is what creates and starts a client, for the first start as well as after
  // RestartGame.
  world.world().RegisterScene("Menu", [](rt::Scene&) { Client::Create()->Init(nullptr); });
  world.LoadScene("Menu");
  Client* first = Client::Ins();
  ASSERT_NE(first, nullptr);
  evt.Trigger();
  EXPECT_EQ(heard, std::vector<int>{1});

  Client::RestartGame();
  // The old client goes at once but the new one comes only with the scene load, so in between
  // Ins() is null.
  EXPECT_EQ(Client::Ins(), nullptr);
  world.Step();  // the scene load runs at the end of the frame
  ASSERT_NE(Client::Ins(), nullptr);
  EXPECT_TRUE(Client::IsInited());
  heard.clear();
  evt.Trigger();
  EXPECT_EQ(heard, std::vector<int>{2});
}

}  // namespace
}  // namespace xq
