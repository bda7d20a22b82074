/*
 * Checks how the router maps an action such as "Desk.OnStart" to a handler. Handlers come in by
 * module and method, by full action, or through a receiver's method table, and go out by method,
 * by module or all at once. Looking up an unknown or malformed action gives an empty handler,
 * whereas registering a malformed one throws.
 */
#include "core/rpc/rpc_router.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// A receiver with two handler methods, like a screen that takes pushes.
class DeskScreen final : public IRPCReceiver {
 public:
  // The names given here become the method part of the action; the module part comes from the
  // Register call.
  void RPCMethods(RPCInvokeTable& table) override {
    table.Add("OnStart", this, &DeskScreen::OnStart);
    table.Add("OnPlayerJoin", this, &DeskScreen::OnPlayerJoin);
  }
  std::vector<std::string> calls;

 private:
  void OnStart(const RPCReqPtr& req) { calls.push_back("OnStart " + req->Action); }
  void OnPlayerJoin(const RPCReqPtr&) { calls.push_back("OnPlayerJoin"); }
};

RPCReqPtr Push(const std::string& action) {
  return std::make_shared<RPCReq>(1, action, nullptr);
}

TEST(RPCRouter, GetNeedsExactlyOneDot) {
  RPCRouter router;
  router.Register("Desk", "OnStart", [](const RPCReqPtr&) {});
  EXPECT_TRUE(router.Get("Desk.OnStart"));
  // The strings cover a missing dot, a second dot, an empty text, and an empty method or module.
  // The last two differ from the registered action only in case, so matching is case-sensitive.
  for (const char* action : {"DeskOnStart", "Desk.OnStart.x", "Desk..OnStart", "", "Desk.",
                             ".OnStart", "desk.OnStart", "Desk.onStart"})
    EXPECT_FALSE(router.Get(action)) << action;
}

TEST(RPCRouter, RegisterByActionNeedsModuleDotMethod) {
  RPCRouter router;
  int calls = 0;
  router.Register("Friend.onRefuse", [&](const RPCReqPtr&) { ++calls; });
  router.Get("Friend.onRefuse")(Push("Friend.onRefuse"));
  EXPECT_EQ(calls, 1);
  for (const char* action : {"Friend", "Friend.a.b", ""}) {
    // Caught by hand because the message is checked as well; ADD_FAILURE is reached only when
    // Register returns without throwing.
    try {
      router.Register(action, [](const RPCReqPtr&) {});
      ADD_FAILURE() << action;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "RPC action should be Module.Method");
    }
  }
}

TEST(RPCRouter, ReceiverMethodsAreBoundByNameAndTheLastRegistrationWins) {
  RPCRouter router;
  // Two objects of one class, so their call lists alone show which of them was bound.
  DeskScreen table;
  DeskScreen watchBoard;
  router.Register("Desk", table);
  router.Register("Desk", watchBoard);
  router.Get("Desk.OnStart")(Push("Desk.OnStart"));
  router.Get("Desk.OnPlayerJoin")(Push("Desk.OnPlayerJoin"));
  EXPECT_TRUE(table.calls.empty());
  EXPECT_EQ(watchBoard.calls, (std::vector<std::string>{"OnStart Desk.OnStart", "OnPlayerJoin"}));
}

TEST(RPCRouter, RemovingAServiceSilencesEveryReceiverOfIt) {
  RPCRouter router;
  DeskScreen table;
  router.Register("Desk", table);
  router.Register("Desk", "OnWatchChatMsg", [](const RPCReqPtr&) {});
  router.Register("Game", "OnAddMove", [](const RPCReqPtr&) {});

  // Removing one method leaves the receiver's other method in place.
  router.Remove("Desk", "OnPlayerJoin");
  EXPECT_FALSE(router.Get("Desk.OnPlayerJoin"));
  EXPECT_TRUE(router.Get("Desk.OnStart"));

  // Removal goes by module name, so it takes the receiver's methods and the separately added
  // lambda alike, but leaves "Game" alone.
  router.Remove("Desk");
  for (const char* action : {"Desk.OnStart", "Desk.OnWatchChatMsg"})
    EXPECT_FALSE(router.Get(action));
  EXPECT_TRUE(router.Get("Game.OnAddMove"));

  router.RemoveAll();
  EXPECT_FALSE(router.Get("Game.OnAddMove"));
}

}  // namespace
}  // namespace xq
