// The client against the scripted server, with the link on a clock the test moves: login
// replies that are withheld or lack what the login needs, the request rules of the connection
// module, and the signal icon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/client_assembly.h"
#include "core/account/login_module.h"
#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/connection/network_state_icon.h"
#include "core/rpc/ws_client.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "runtime/core/gameobject.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/connection/test_feature.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// The dialog's path in the scene. The tests take finding an object there as the sign that the
// dialog is open.
constexpr const char* kDialog = "Canvas/ModMenu/Group/CommonDialog(Clone)";
// The link's clock starts late enough for the first ping to go out at once.
constexpr int64_t kStartMs = 10'000;

// Builds a new object each time, so a test can remove a field without spoiling the reply for
// others.
JObjectPtr GoodLogin() {
  return JObject::Parse(R"({"token": "t1", "id": 7, "name": "Seven", "nScore": 1, "rScore": 2})")
      ->AsObject();
}

test::ScriptRule Answer(JObjectPtr result) {
  test::ScriptRule rule;
  rule.result = std::move(result);
  return rule;
}
test::ScriptRule Refusal(std::string error) {
  test::ScriptRule rule;
  rule.error = std::move(error);
  return rule;
}
// The server records the request but sends no reply, so it can end only through a time limit or a
// lost link.
test::ScriptRule Withheld() {
  test::ScriptRule rule;
  rule.noAnswer = true;
  return rule;
}
test::ScriptedWsServer::Options ServerOptions(bool answerPings) {
  test::ScriptedWsServer::Options options;
  options.answerPings = answerPings;
  return options;
}
ConnectionClient::Options VirtualRealtime() {
  ConnectionClient::Options options;
  options.virtualRealtime = true;
  return options;
}

// Puts the link on a clock that moves only when the test advances it, and adds a test feature to
// the client's usual modules. Both are arranged before Start, as the client is assembled and
// connects from there. `feature` is null until that assembly has run.
class ScriptedLoginTest : public ::testing::Test {
 protected:
  explicit ScriptedLoginTest(bool answerPings = true)
      : server(ServerOptions(answerPings)), c(VirtualRealtime()) {
    c.AdvanceRealtime(kStartMs);
    Client::InstallModuleAssembly([this](Client& client) {
      AddClientModules(client);
      client.AddModule(feature, std::make_unique<TestFeatureModel>());
    });
  }

  void Start() { c.Start("ws://127.0.0.1:" + std::to_string(server.port())); }
  bool Open() {
    return c.StepUntil([&] { return c.network().Ws->IsConnected(); });
  }
  // Moves the link's clock in steps of a second, giving the pings time to be answered.
  void PassLinkTime(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      c.AdvanceRealtime(1000);
      c.StepFor(0.03);
    }
  }
  // Counts full logins only; a reconnect with the token goes out as User.Reconnect.
  size_t Logins() const { return server.Requests("User.Login").size(); }
  std::optional<std::string> ShownTip() {
    // The tip object can outlive its display with the old text still in it, so only an active one
    // counts as shown.
    if (!CommonTip::Ins || !CommonTip::Ins->gameObject()->activeSelf()) return std::nullopt;
    return CommonTip::Ins->Content->text();
  }

  test::ScriptedWsServer server;
  ConnectionClient c;
  TestFeatureModel* feature = nullptr;
};

TEST_F(ScriptedLoginTest, ALoginAnswerWithheldTooLongDropsTheLinkAndTheNextOpenLogsIn) {
  server.SetRule("User.Login", Withheld());
  Start();
  ASSERT_TRUE(c.StepUntil([&] { return Logins() == 1; }));
  // At 19 s the link still stands; the two further seconds below make 21 and cross the limit for
  // an unanswered login.
  PassLinkTime(19);
  EXPECT_EQ(server.Connections().size(), 1u);

  // Changed while the first login is still pending, so the login on the next link is the one that
  // gets the good answer.
  server.SetRule("User.Login", Answer(GoodLogin()));
  PassLinkTime(2);
  ASSERT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
  EXPECT_EQ(server.Connections().size(), 2u);
  EXPECT_EQ(Logins(), 2u);
  EXPECT_TRUE(c.network().IsLogin);
  EXPECT_EQ(c.CountLogs("[WS] 心跳超时"), 0);  // dropped for the login, not the heartbeat
}

TEST_F(ScriptedLoginTest, ALoginReplyLackingWhatTheLoginNeedsIsRefused) {
  bool started = false;
  for (const char* key : {"id", "name", "nScore", "rScore"}) {
    SCOPED_TRACE(key);
    const JObjectPtr reply = GoodLogin();
    reply->Remove(key);
    server.SetRule("User.Login", Answer(reply));
    const size_t before = Logins();
    // False only in the first round, where Start opens the link and logs in. Later rounds ask for
    // another login themselves.
    if (std::exchange(started, true)) {
      c.network().LoginGame(false);
    } else {
      Start();  // logs in by itself
    }
    ASSERT_TRUE(c.StepUntil([&] { return c.world().Find(kDialog) != nullptr; }));
    EXPECT_EQ(Logins(), before + 1);
    // The text ends with the missing field's name: the first round's ends in "id".
    EXPECT_EQ(c.world().TextOf(std::string(kDialog) + "/ContentText"),
              LocalizedUtil::t("MOD_NETWORK_LOGIN_4") + ": 缺少 " + key);
    EXPECT_FALSE(c.network().IsLogin);
    // The reply did carry a token, but a refused login must leave nothing behind: no token, no
    // login data and no logged-in state.
    EXPECT_FALSE(c.network().Token);
    EXPECT_FALSE(c.client().Login->LoginData);
    // Closes the dialog, so the next round's wait can't be met by the one from this round.
    c.world().Click(std::string(kDialog) + "/Buttons/ConfirmSlot/BtnConfirm");
    c.Step(2);
  }
  c.StepFor(0.2);
  EXPECT_EQ(c.connects(), 0);
  EXPECT_EQ(c.CountLogs("已登录到服务器"), 0);
}

TEST_F(ScriptedLoginTest, ALogoutForgetsTheTokenAndStaysDisconnected) {
  server.SetRule("User.Login", Answer(GoodLogin()));
  Start();
  ASSERT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
  c.network().OnLogout();
  EXPECT_FALSE(c.network().Token);
  EXPECT_FALSE(c.network().IsLogin);
  EXPECT_EQ(c.disconnects(), 1);
  // Gives a reconnect time to happen; the connection count staying at 1 shows that none was tried.
  PassLinkTime(3);
  EXPECT_EQ(server.Connections().size(), 1u);
  EXPECT_FALSE(c.network().Ws->IsConnected());
}

// Awaits one ConnectAsync and notes how it ended.
rt::Task<> Connect(NetworkModule& network, std::string* outcome) {
  // `outcome` stays empty until the task ends, which is what the callers wait for. The string and
  // the network module must outlive the coroutine, since it keeps only a pointer and a reference
  // to them.
  try {
    *outcome = co_await network.ConnectAsync() ? "true" : "false";
  } catch (const std::exception& e) {
    *outcome = std::string("failed: ") + e.what();
  }
}

TEST_F(ScriptedLoginTest, ConnectAsyncLogsInAsAVisitorAndFailsWithARefusedLogin) {
  server.SetRule("User.Login", Refusal("不认识这台设备"));
  Start();
  ASSERT_TRUE(c.StepUntil([&] { return c.world().Find(kDialog) != nullptr; }));
  // Marks the end of the host calls made by the automatic login, so that the search below covers
  // only those caused by ConnectAsync.
  const size_t journalBefore = c.host().Journal().size();

  std::string outcome;
  rt::Spawn(Connect(c.network(), &outcome));
  ASSERT_TRUE(c.StepUntil([&] { return !outcome.empty(); }));
  EXPECT_THAT(outcome, StartsWith("failed: " + LocalizedUtil::t("MOD_NETWORK_LOGIN_4")));
  // The automatic login was the first and ConnectAsync's the second. The good one below is the
  // third, and the last call adds none.
  EXPECT_EQ(Logins(), 2u);

  server.SetRule("User.Login", Answer(GoodLogin()));
  outcome.clear();
  rt::Spawn(Connect(c.network(), &outcome));
  ASSERT_TRUE(c.StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "true");
  EXPECT_EQ(c.connects(), 1);
  bool askedForAVisitor = false;
  const std::vector<JObjectPtr> journal = c.host().Journal();
  for (size_t i = journalBefore; i < journal.size(); ++i) {
    if (journal[i]["call"]->OptString() != "login") continue;
    // The first argument is itself JSON in a string and has to be parsed. With several login calls
    // the last one decides.
    const JObjectPtr ext = JObject::Parse(journal[i]["args"][0]->AsString())->AsObject();
    askedForAVisitor = ext["autoVisitor"]->AsBool();
  }
  EXPECT_TRUE(askedForAVisitor);

  outcome.clear();
  rt::Spawn(Connect(c.network(), &outcome));  // logged in: nothing more to do
  ASSERT_TRUE(c.StepUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "true");
  EXPECT_EQ(Logins(), 3u);
}

TEST_F(ScriptedLoginTest, RequestsWhileLoggedOutFailAtOnceWithoutATip) {
  // With the login unanswered the link is open but nobody is logged in, which is the state the
  // first case needs.
  server.SetRule("User.Login", Withheld());
  Start();
  ASSERT_TRUE(Open());
  struct Case {
    bool linkOpen;
    const char* text;
  };
  for (const Case& test : {Case{true, "MOD_NETWORK_START_3"}, Case{false, "MOD_NETWORK_START_4"}}) {
    SCOPED_TRACE(test.text);
    if (!test.linkOpen) c.network().Ws->Close();
    std::optional<RPCResp> resp;
    c.network().Req("Test.Any", nullptr, true, [&](const RPCResp& r) { resp = r; });
    // Nothing is stepped between the request and this check, so the callback must have run inside
    // Req itself.
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->Error, LocalizedUtil::t(test.text));
    EXPECT_FALSE(resp->IsNetErr);
    // An ID of -1 marks a request that never got a number, in line with the server seeing no
    // Test.Any at the end.
    EXPECT_EQ(resp->Req->ID, -1);

    rt::Task<RPCResp> viaProxy = feature->proxy->Req("Test.Feature", nullptr, false);
    EXPECT_TRUE(viaProxy.done());
    EXPECT_EQ(feature->vo->dispatched.back(), "Test.Feature failed");
    c.Step(2);
    EXPECT_EQ(ShownTip(), std::nullopt);
  }
  // One change for each round's request through the proxy; the direct requests don't reach the
  // feature's data object.
  EXPECT_EQ(feature->vo->changes, 2);
  EXPECT_TRUE(server.Requests("Test.Any").empty());
}

TEST_F(ScriptedLoginTest, FailedRepliesTipTheServersTextOrTheLinksFailure) {
  server.SetRule("User.Login", Answer(GoodLogin()));
  server.SetRule("Test.Refused", Refusal("不能这样做"));
  server.SetRule("Test.Silent", Withheld());
  Start();
  ASSERT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
  struct Case {
    const char* action;
    std::function<void()> provoke;
    std::string tip;
  };
  // Three ways to fail: the server refuses with its own text, no answer comes within the time
  // limit, which 21 s exceeds, or the link drops while the request waits.
  const Case cases[] = {
      {"Test.Refused", [] {}, "不能这样做"},
      {"Test.Silent", [&] { PassLinkTime(21); }, LocalizedUtil::t("request_timeout")},
      {"Test.Silent", [&] { server.DropAll(); }, LocalizedUtil::t("MOD_NETWORK_START_4")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.tip);
    // A request made while logged out would fail at once and show no tip, so each round first
    // waits for a login.
    ASSERT_TRUE(c.StepUntil([&] { return c.network().IsLogin; }));
    std::optional<RPCResp> resp;
    c.network().Req(test.action, nullptr, false, [&](const RPCResp& r) { resp = r; });
    // Lets the request leave before the failure is provoked, so that it is lost on the way and not
    // rejected at the start.
    c.StepFor(0.05);
    test.provoke();
    ASSERT_TRUE(c.StepUntil([&] { return resp.has_value(); }));
    EXPECT_FALSE(resp->Success());
    EXPECT_EQ(ShownTip(), test.tip);
  }
}

class SignalIconTest : public ScriptedLoginTest {
 protected:
  // Pings go unanswered here, so the measured ping keeps growing with the link's clock and can be
  // set to an exact value.
  SignalIconTest() : ScriptedLoginTest(false) {}
};

TEST_F(SignalIconTest, ShowsTheStateOfThePing) {
  rt::GameObject* icon = rt::GameObject::Create("Signal");
  auto* signal = icon->AddComponent<NetworkStateIcon>();
  for (int i = 0; i < 4; ++i) {
    signal->icons.emplace_back(
        rt::GameObject::Create("State" + std::to_string(i), &icon->transform()));
  }
  // One digit for each icon in order, so "0100" means that only the second one is active.
  const auto shown = [&] {
    std::string states;
    for (int i = 0; i < 4; ++i) states += signal->icons[i]->activeSelf() ? '1' : '0';
    return states;
  };
  c.world().Advance(NetworkStateIcon::kInterval);
  EXPECT_EQ(shown(), "1000");  // no client yet: no link

  Start();
  ASSERT_TRUE(Open());
  const auto pingIsOut = [&] {
    for (const auto& record : server.Received()) {
      if (record.frame && record.frame["T"]->OptString() == "Ping") return true;
    }
    return false;
  };
  // The ping time can be steered only once a ping is waiting for its answer.
  ASSERT_TRUE(c.StepUntil(pingIsOut));
  std::vector<std::string> seen;
  for (int ping : {500, 501, 1000, 1001}) {
    // Moves the clock by just the difference: from 500 to 501 that is a single millisecond.
    c.AdvanceRealtime(ping - c.network().Ws->Ping());
    c.world().Advance(NetworkStateIcon::kInterval);
    EXPECT_EQ(c.network().Ws->Ping(), ping);
    seen.push_back(shown());
  }
  // Both limits include their own value: 500 still shows the last icon, 501 to 1000 the third, and
  // 1001 the second. The first is left for having no link.
  EXPECT_THAT(seen, ElementsAre("0001", "0010", "0010", "0100"));
}

}  // namespace
}  // namespace xq::testing
