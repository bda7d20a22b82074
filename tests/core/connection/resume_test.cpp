// The resume after a login against the scripted server, whose login replies name the desk the
// server still holds, with stand-ins for the table, the lobby, the main menu and the stall
// behind the resume's links.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "core/connection/resume_links.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/black.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/time.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the resume did to the screens, each with the frame clock's time when it happened.
struct Call {
  std::string what;
  double at = 0;
};

// Answers the resume's questions from public fields that a test sets, and logs the actions in
// `calls` instead of opening screens. Only entering a stall and joining a stall desk go further:
// they send real requests through the client, so the scripted server's rules decide whether those
// steps succeed.
class FakeResumeLinks final : public ResumeLinks {
 public:
  std::optional<Table> table;
  bool advertStep = false;
  ZUI::UIGroupPtr lobby, mainMenu, stallBoard;
  std::optional<int> stall;
  std::set<int> stallDesks;
  std::vector<Call> calls;
  JObjectPtr lastDesk;

  std::optional<Table> ShownTable() const override { return table; }
  void ShowOnlineTable(const JObjectPtr& desk) override { Note("online table", desk); }
  void RefreshTable(const JObjectPtr& desk) override { Note("refresh", desk); }
  bool GameOverAdvertRunning() const override { return advertStep; }
  ZUI::UIGroupPtr LobbyGroup() const override { return lobby; }
  ZUI::UIGroupPtr MainMenuGroup() const override { return mainMenu; }
  std::optional<int> CurrentStall() const override { return stall; }
  void EnterStall(int stallId, Done done) override {
    Note("enter stall " + std::to_string(stallId));
    Request("ChessStall.Enter", stallId, [this, stallId, done](bool ok) {
      // The stall becomes current only on success, and before `done` runs, so whatever the resume
      // does next already sees it.
      if (ok) stall = stallId;
      done(ok);
    });
  }
  bool HasStallDesk(int deskId) const override { return stallDesks.count(deskId) > 0; }
  void ShowStallBoard() override { Note("stall board"); }
  ZUI::UIGroupPtr StallBoardGroup() const override { return stallBoard; }
  void JoinStallDesk(int deskId, Done done) override {
    Note("join " + std::to_string(deskId));
    Request("StallDesk.Enter", deskId, std::move(done));
  }
  void KeepStallDesk(int deskId, const JObjectPtr& desk) override {
    Note("keep " + std::to_string(deskId), desk);
  }
  void ShowStallTable(int deskId) override { Note("stall table " + std::to_string(deskId)); }
  void MarkInvitedRoom(int deskId) override { Note("invited " + std::to_string(deskId)); }
  void CheckPhoneGuide() override { Note("guide"); }

  std::vector<std::string> What() const {
    std::vector<std::string> out;
    for (const Call& call : calls) out.push_back(call.what);
    return out;
  }
  std::optional<double> At(const std::string& what) const {
    // Gives the time of the first match only; a test that repeats an action clears `calls` in
    // between.
    for (const Call& call : calls) {
      if (call.what == what) return call.at;
    }
    return std::nullopt;
  }

 private:
  void Note(std::string what, JObjectPtr desk = nullptr) {
    calls.push_back({std::move(what), rt::Time::unscaledTime()});
    // Calls without a desk leave the last one in place, so a test can read it after later steps.
    if (desk) lastDesk = std::move(desk);
  }
  // The stall's own requests, as the stall feature sends them.
  static void Request(const std::string& action, int id, Done done) {
    JObjectPtr param = JObject::New();
    param->Add("id", id);
    Client::Ins()->Network->Req(action, param, true,
                                [done = std::move(done)](const RPCResp& r) { done(r.Success()); });
  }
};

JObjectPtr LoginReply(const char* extra) {
  JObjectPtr reply = JObject::Parse(R"({"token": "t1", "id": 7, "name": "Seven", "nScore": 1,
                                        "rScore": 2})")
                         ->AsObject();
  // `extra` is merged over a reply that is complete in itself, so "{}" stands for a good login
  // with no desk to resume.
  return reply->Merge(JObject::Parse(extra)->AsObject());
}

constexpr const char* kDesk = R"({"id": 12, "state": 2, "mode": 3})";

// The frame-clock span during which the black layer was up.
struct Fade {
  std::optional<double> start, end;
  // Needs both ends to be set, which holds once StepThroughFade has seen the layer come up and go
  // down.
  double length() const { return *end - *start; }
};

// Ties the scripted server, the client and the fake links together. The fake is owned by
// ResumeLinks, and `fake` only points into it, so it must not be used after the destructor
// installs null. Desk.Resume is answered with kDesk unless a test sets another rule.
class ResumeTest : public ::testing::Test {
 protected:
  ResumeTest() {
    auto links = std::make_unique<FakeResumeLinks>();
    fake = links.get();
    ResumeLinks::Install(std::move(links));
    test::ScriptRule resume;
    resume.result = JObject::Parse(kDesk);
    server.SetRule("Desk.Resume", resume);
  }
  ~ResumeTest() override { ResumeLinks::Install(nullptr); }

  ZUI::ModMenu& Stack() { return *ZUI::ModMenu::Ins; }
  // Screens on the main stack standing in for the main menu, the lobby over it and the table.
  void OpenMenuLobbyAndTable() {
    // The order sets the stack: the menu lies at the bottom, the lobby over it and the table on
    // top, so returning to the lobby or the menu shows up as a change of the top group.
    fake->mainMenu = Stack().Cover({"UI/AlphaBGBlock"}, false, {});
    fake->lobby = Stack().Overlay({"UI/AlphaBGBlock"}, {});
    table = Stack().Cover({"UI/AlphaBGBlock"}, false, {});
  }

  void SetLogin(const char* action, const char* extra) {
    test::ScriptRule rule;
    rule.result = LoginReply(extra);
    server.SetRule(action, rule);
  }
  // The first login of the run, with `extra` in its reply.
  void FirstLogin(const char* extra) {
    // The rule has to be in place before the start, because the client logs in by itself as soon
    // as the link opens.
    SetLogin("User.Login", extra);
    c.Start("ws://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
  }
  // A dropped link and the login with the token that follows, with `extra` in its reply.
  void Reconnect(const char* extra) {
    SetLogin("User.Reconnect", extra);
    // The count is read before the drop, so the wait ends on the new login and not on an earlier
    // one.
    const int before = c.connects();
    server.DropAll();
    ASSERT_TRUE(c.StepUntil([&] { return c.connects() == before + 1; }));
  }

  // The game requests the client sent, in order, without the login's and the feature models'
  // queries that follow every login.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& record : server.Requests()) {
      // "A" holds the action's name. "User.Login" and a feature's "X.Query" are filtered out,
      // while "Desk.Resume" stays.
      const std::string action = record.frame["A"]->OptString();
      const bool query = action.size() > 6 && action.ends_with(".Query");
      if (action.rfind("User.", 0) != 0 && !query) out.push_back(action);
    }
    return out;
  }
  // Steps until `done`, noting when the black layer came up and went down.
  Fade StepThroughFade(const std::function<bool()>& done) {
    Fade fade;
    c.StepUntil([&] {
      // The layer may not exist before the first fade, hence the null check. Both edges are seen
      // at frame steps, so a measured time can be off by about a frame, which is why the tests
      // allow two.
      const bool up = Black::Ins && Black::Ins->gameObject()->activeSelf();
      if (up && !fade.start) fade.start = rt::Time::unscaledTime();
      if (!up && fade.start && !fade.end) fade.end = rt::Time::unscaledTime();
      // Waits for the end of the fade as well as for `done`, since the awaited action may happen
      // while the screen is still black.
      return done() && fade.end;
    });
    return fade;
  }
  std::string LastTip() const { return CommonTip::Ins ? CommonTip::Ins->Content->text() : ""; }

  test::ScriptedWsServer server{test::ScriptedWsServer::Options{}};
  ConnectionClient c{ConnectionClient::Options{}};
  FakeResumeLinks* fake = nullptr;
  ZUI::UIGroupPtr table;
};

// One frame of the frame clock either way.
constexpr double kFrame = 1.0 / 60 + 1e-6;

// With no table shown, a reconnect gives the desk up instead of resuming it. The second reply
// shows that naming a stall and a stall desk makes no difference.
TEST_F(ResumeTest, AReconnectToADeskWithTheTableClosedLeavesIt) {
  FirstLogin("{}");
  for (const char* reply : {R"({"desk": {"id": 12}})", R"({"desk": {"id": 12}, "stallId": 4,
                                                          "stallDeskId": 9})"}) {
    SCOPED_TRACE(reply);
    // The server's record grows over both rounds, so each round waits for one more Desk.Leave than
    // it began with.
    const size_t before = server.Requests("Desk.Leave").size();
    Reconnect(reply);
    ASSERT_TRUE(c.StepUntil([&] { return server.Requests("Desk.Leave").size() == before + 1; }));
    EXPECT_EQ(server.Requests("Desk.Leave").back().frame["P"]->ToString(), "{}");
    EXPECT_EQ(LastTip(), LocalizedUtil::t("MOD_NETWORK_LOGIN_3"));
  }
  // A little more time lets a stray request or screen change turn up before the exact lists are
  // compared.
  c.StepFor(0.1);
  EXPECT_THAT(Sent(), ElementsAre("Desk.Leave", "Desk.Leave"));
  EXPECT_THAT(fake->What(), IsEmpty());
}

TEST_F(ResumeTest, AFirstLoginToADeskResumesItAndOpensTheTableBehindASecondsFade) {
  fake->mainMenu = Stack().Cover({"UI/AlphaBGBlock"}, false, {});
  Stack().Cover({"UI/AlphaBGBlock"}, false, {});  // a screen above the main menu
  FirstLogin(R"({"desk": {"id": 12}})");
  // The table opens halfway through: about 0.5 s after the layer comes up, in a fade of 1.0 s. The
  // stepping goes on until the layer is down again, so the full length can be measured too.
  const Fade fade = StepThroughFade([&] { return fake->At("online table").has_value(); });
  EXPECT_THAT(Sent(), ElementsAre("Desk.Resume"));
  EXPECT_THAT(fake->What(), ElementsAre("invited 12", "online table"));
  EXPECT_EQ(fake->lastDesk->ToString(), JObject::Parse(kDesk)->ToString());
  EXPECT_NEAR(fade.length(), 1.0, 2 * kFrame);
  EXPECT_NEAR(*fake->At("online table") - *fade.start, 0.5, 2 * kFrame);
  // The screen put above the main menu has been closed by now, so the table would open directly
  // over the menu.
  EXPECT_EQ(Stack().TopGroup(), fake->mainMenu);  // the fake opens no table of its own
}

TEST_F(ResumeTest, ALaterLoginWithTheTableShownRefreshesItBehindAShorterFade) {
  // Uses up the run's first login, so the reconnect below is treated as a later one.
  FirstLogin("{}");
  fake->table = ResumeLinks::Table{ResumeLinks::TableGame::Online, false};
  Reconnect(R"({"desk": {"id": 12}})");
  const Fade fade = StepThroughFade([&] { return fake->At("refresh").has_value(); });
  EXPECT_THAT(Sent(), ElementsAre("Desk.Resume"));
  // A table already on screen only gets the new desk: it is not opened again and no invited room
  // is marked. The refresh falls at 0.3 s, the middle of a 0.6 s fade.
  EXPECT_THAT(fake->What(), ElementsAre("refresh"));
  EXPECT_EQ(fake->lastDesk->ToString(), JObject::Parse(kDesk)->ToString());
  EXPECT_NEAR(fade.length(), 0.6, 2 * kFrame);
  EXPECT_NEAR(*fake->At("refresh") - *fade.start, 0.3, 2 * kFrame);
}

TEST_F(ResumeTest, AFirstLoginToAStallDeskEntersTheStallJoinsTheDeskAndOpensTheTable) {
  // The entered stall must have desk 9, or the chain would end before the join.
  fake->stallDesks = {9};
  FirstLogin(R"({"desk": {"id": 12}, "stallId": 4, "stallDeskId": 9})");
  const Fade fade = StepThroughFade([&] { return fake->At("stall table 9").has_value(); });
  // The three requests run in sequence, each after the one before succeeded. The stall steps use
  // the stall desk's id 9, not the desk id 12 from the same reply, and the desk that is kept is
  // the one Desk.Resume returned.
  EXPECT_THAT(Sent(), ElementsAre("ChessStall.Enter", "StallDesk.Enter", "Desk.Resume"));
  EXPECT_EQ(server.Requests("ChessStall.Enter")[0].frame["P"]["id"]->AsInt(), 4);
  EXPECT_THAT(fake->What(),
              ElementsAre("enter stall 4", "stall board", "join 9", "keep 9", "stall table 9"));
  EXPECT_EQ(fake->lastDesk->ToString(), JObject::Parse(kDesk)->ToString());
  EXPECT_NEAR(fade.length(), 1.0, 2 * kFrame);
}

TEST_F(ResumeTest, AFailedStallDeskResumeAfterTheFirstLoginReturnsToTheMainMenu) {
  fake->stallDesks = {9};
  OpenMenuLobbyAndTable();
  test::ScriptRule refused;
  refused.error = "牌桌已经结束";
  // Replaces the fixture's good answer, and must do so before the login that sets off the resume.
  server.SetRule("Desk.Resume", refused);
  FirstLogin(R"({"desk": {"id": 12}, "stallId": 4, "stallDeskId": 9})");
  // The table was on top with the lobby beneath it; the failure goes past both to the menu.
  ASSERT_TRUE(c.StepUntil([&] { return Stack().TopGroup() == fake->mainMenu; }));
  EXPECT_EQ(LastTip(), "牌桌已经结束");
  // The calls end at the join: with Desk.Resume refused, no desk is kept and no stall table opens.
  EXPECT_THAT(fake->What(), ElementsAre("enter stall 4", "stall board", "join 9"));
}

TEST_F(ResumeTest, AStallChainStopsWhereAStepFails) {
  struct Case {
    const char* refused;  // the request the server refuses, or none
    std::set<int> desks;  // the desks the entered stall has
    std::vector<std::string> sent;
  };
  // One case for each way to stop: the stall is refused; the stall is entered but has no desk 9,
  // so no join is sent; the join is refused. Each list holds the stall requests sent up to that
  // point.
  const Case cases[] = {
      {"ChessStall.Enter", {9}, {"ChessStall.Enter"}},
      {nullptr, {}, {"ChessStall.Enter"}},
      {"StallDesk.Enter", {9}, {"ChessStall.Enter", "StallDesk.Enter"}},
  };
  FirstLogin("{}");  // so every resume below is one after the run's first login
  for (const Case& test : cases) {
    SCOPED_TRACE(test.sent.back() + (test.refused ? " refused" : " without the desk"));
    const size_t before = server.Requests().size();
    // Empty rules clear a refusal left by the round before. In the last case ChessStall.Enter has
    // to succeed again for the chain to reach the join.
    server.SetRule("ChessStall.Enter", {});
    server.SetRule("StallDesk.Enter", {});
    if (test.refused) {
      test::ScriptRule refused;
      refused.error = "不行";
      server.SetRule(test.refused, refused);
    }
    fake->stallDesks = test.desks;
    fake->calls.clear();
    // Calls the resume directly, so a round needs neither a dropped link nor a new login.
    c.network().DoReconnectResume(LoginReply(R"({"desk": {}, "stallId": 4, "stallDeskId": 9})"));
    // A chain that stops gives no event to wait for, so a fixed time passes in which a wrong
    // further step would show.
    c.StepFor(0.3);
    // Only the chain's own requests: the first login's queries may still be on their way.
    std::vector<std::string> sent;
    const auto records = server.Requests();
    for (size_t i = before; i < records.size(); ++i) {
      const std::string action = records[i].frame["A"]->OptString();
      if (action.starts_with("ChessStall.") || action.starts_with("StallDesk."))
        sent.push_back(action);
    }
    EXPECT_EQ(sent, test.sent);
    EXPECT_FALSE(fake->At("stall table 9"));
  }
}

TEST_F(ResumeTest, NoDeskWhileAnOnlineGameShowsReturnsToTheLobbyUnlessTheAdvertStepRuns) {
  struct Case {
    const char* name;
    bool lobbyOpen;
    bool deskEnded;
    bool advertStep;
    const char* top;  // "lobby", "menu" or "table"
  };
  // The table stays only if the desk has ended and the advert step runs. The last case sets the
  // flag for a game still in progress and expects the lobby, so the flag alone is not enough.
  const Case cases[] = {
      {"lobby open", true, false, false, "lobby"},
      {"no lobby", false, false, false, "menu"},
      {"advert step of an ended game", true, true, true, "table"},
      {"advert flag while the game runs", true, false, true, "lobby"},
  };
  FirstLogin("{}");
  c.client().Config->TVMode = true;
  // Remembered so that each round can close its own three screens and the next starts from the
  // same stack.
  const ZUI::UIGroupPtr base = Stack().TopGroup();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    OpenMenuLobbyAndTable();
    // The lobby's screen stays in the stack, but the links no longer report it, so the resume has
    // to go on down to the main menu.
    if (!test.lobbyOpen) fake->lobby = nullptr;
    fake->table = ResumeLinks::Table{ResumeLinks::TableGame::Online, test.deskEnded};
    fake->advertStep = test.advertStep;
    fake->calls.clear();
    Reconnect("{}");
    // Reconnect returns once the login is counted; two more frames leave room for the screen
    // change that follows.
    c.Step(2);
    const std::string top = Stack().TopGroup() == table            ? "table"
                            : Stack().TopGroup() == fake->lobby    ? "lobby"
                            : Stack().TopGroup() == fake->mainMenu ? "menu"
                                                                   : "other";
    EXPECT_EQ(top, test.top);
    // Only the advert step holds back the TV guide's check as well.
    EXPECT_EQ(fake->At("guide").has_value(), std::string(test.top) != "table");
    Stack().BackTo(base, true);
  }
  // Returning to a screen needs no game request, in whichever case.
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ResumeTest, NoDeskWhileAStallGameShowsEntersTheStallAgain) {
  FirstLogin("{}");
  OpenMenuLobbyAndTable();
  // The reply below names no stall, so the stall to enter again can only come from the links'
  // current one.
  fake->stall = 4;
  fake->stallBoard = fake->lobby;  // the stall board stands where the lobby stood
  fake->lobby = nullptr;
  fake->table = ResumeLinks::Table{ResumeLinks::TableGame::Stall, false};
  Reconnect("{}");
  // The board lies directly under the table, so reaching it means that the table was closed and
  // the main menu was not.
  ASSERT_TRUE(c.StepUntil([&] { return Stack().TopGroup() == fake->stallBoard; }));
  EXPECT_THAT(Sent(), ElementsAre("ChessStall.Enter"));
}

}  // namespace
}  // namespace xq::testing
