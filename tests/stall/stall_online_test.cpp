// The stall module end to end: the client with its real modules over the desktop host against
// the stand-in game server in this process; the other players are raw connections.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/connection/resume_links.h"
#include "core/native/native_module.h"
#include "core/player/bag_module.h"
#include "core/player/player_module.h"
#include "core/rpc/rpc_req.h"
#include "framework/json/jobject.h"
#include "framework/json/json_exception.h"
#include "server/game_server.h"
#include "social/friends/friend_module.h"
#include "stall/stall_main_board.h"
#include "stall/stall_module.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::testing {
namespace {

// The bag entry whose Amount the tests read as the player's coin balance.
constexpr int kCoin = 10;
// Enough for the purchases here: creating a stall takes 20000 and the first desk 5000.
constexpr int64_t kStartCoins = 1000000;

// Two kinds of player meet on one server: the real client, which moves only while a test steps it,
// and raw connections whose calls return the answer directly. A raw call changes the stall on the
// server, and the test then steps the client until the matching push has arrived.
class StallOnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free one, which is why the client's address is built from
    // WsPort() afterwards.
    StartServer(0);
    Prepare(*server_);
    Client::InstallModuleAssembly(AddClientModules);
    client_ = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = clientData.path().string(), .hostScript = ""});
    client_->Start("ws://127.0.0.1:" + std::to_string(server_->WsPort()));
    EXPECT_TRUE(client_->StepUntil([&] { return client_->connects() >= 1; })) << "no login";
  }

  void TearDown() override {
    // The client goes first so that it does not see its server vanish and begin to reconnect.
    client_.reset();
    server_.reset();
  }

  // Runs once the server is up, before the client starts.
  virtual void Prepare(server::GameServer& /*server*/) {}

  // Also used to restart the server on its former port. The data folder is the same each time, so
  // stalls survive the restart; the old server must be gone before this is called with its port.
  void StartServer(uint16_t port) {
    server::ServerOptions options;
    options.dataFolder = serverData.path();
    options.wsPort = port;
    options.httpPort = 0;
    options.settings.newPlayerCoins = kStartCoins;
    server_ = std::make_unique<server::GameServer>(options);
    server_->Start();
  }

  StallModule& Stall() { return *client_->client().Stall; }
  int Me() { return client_->client().Player->ID; }

  // Runs a request of the module and steps until its callback ran; its flag.
  bool Await(const std::function<void(const StallDone&)>& request) {
    std::optional<bool> done;
    request([&](bool ok) { done = ok; });
    EXPECT_TRUE(client_->StepUntil([&] { return done.has_value(); })) << "no answer";
    return done.value_or(false);
  }

  // A raw player, logged in by device.
  std::unique_ptr<test::WsTestClient> Player(const std::string& device) {
    auto raw = std::make_unique<test::WsTestClient>(server_->WsPort());
    const JObjectPtr params = JObject::New();
    params->Add("udid", device);
    const JObjectPtr answer = raw->Call("User.Online", params);
    // A reply carries its error under "E", which is none on success, and its result under "P".
    EXPECT_TRUE(answer && answer["E"]->IsNone()) << device;
    return raw;
  }

  static JObjectPtr Call(test::WsTestClient& raw, const std::string& action,
                         const std::string& params) {
    return raw.Call(action, JObject::Parse(params));
  }

  // The stall a raw player creates and enters; its id.
  static int CreateAndEnter(test::WsTestClient& raw) {
    const JObjectPtr made = Call(raw, "ChessStall.Create", R"({"title":"Corner","notice":""})");
    const int id = made["P"]["stall"]["id"]->AsInt();
    // Creating a stall does not put its master inside it; entering is a call of its own, and it is
    // what makes him count as online.
    Call(raw, "ChessStall.Enter", R"({"id":)" + std::to_string(id) + "}");
    return id;
  }

  // A stall made and entered by `raw`, with one desk bought.
  static int CreateWithDesk(test::WsTestClient& raw) {
    const int id = CreateAndEnter(raw);
    // The amount is not the number of desks: 0 gives one desk here, while 1 gives two in the guest
    // test.
    Call(raw, "ChessStall.BuyDesk", R"({"id":)" + std::to_string(id) + R"(,"amount":0,"day":0})");
    return id;
  }

  // How many requests of the action the server logged, with `part` in the line.
  int ServerLogged(const std::string& action, const std::string& part = "") {
    // Server and client share one process and one log, so the client's world also holds the
    // server's lines. The space after the action stops a name from matching a longer one that
    // begins with it, and an empty `part` matches every line.
    int count = 0;
    for (const rt::LogLine& line : client_->world().Logs()) {
      if (line.text.find("[xqserver]") != std::string::npos &&
          line.text.find("<< " + action + " ") != std::string::npos &&
          line.text.find(part) != std::string::npos)
        ++count;
    }
    return count;
  }

  // For handing a push straight to a module's handler, with contents the server need not have
  // sent.
  static RPCReqPtr Push(const std::string& action, const std::string& params) {
    return std::make_shared<RPCReq>(0, action, JObject::Parse(params));
  }

  // The folders are declared before the server and client, so they are removed after both.
  test::TempFolder serverData{"xq-server"};
  test::TempFolder clientData{"xq-client"};
  std::unique_ptr<server::GameServer> server_;
  std::unique_ptr<ConnectionClient> client_;
};

TEST_F(StallOnlineTest, AGuestEntersHearsTheStallAndIsBlackListedOut) {
  const auto master = Player("stall-master");
  const int stall = CreateAndEnter(*master);

  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().EnterStall(stall, done); }));
  const StallInfoPtr now = Stall().NowStall;
  ASSERT_TRUE(now);
  // The shown id is padded with zeros to six digits, so 12 becomes "000012".
  EXPECT_EQ(now->StallID(),
            std::string(6 - std::to_string(stall).size(), '0') + std::to_string(stall));
  EXPECT_EQ(Stall().LastStallID, stall);
  // The master and this client.
  EXPECT_EQ(now->OnlineCount, 2);

  int entered = 0;
  const ListenerHandle onEnter = StallModule::EventOnMemberEnter.Register(
      [&](const ClientEvent&, const EventArgs&) { ++entered; });
  const auto visitor = Player("stall-visitor");
  Call(*visitor, "ChessStall.Enter", R"({"id":)" + std::to_string(stall) + "}");
  EXPECT_TRUE(client_->StepUntil([&] { return entered == 1; }));
  // The count is kept up to date by the push; nothing was asked again.
  EXPECT_EQ(now->OnlineCount, 3);

  Call(*master, "ChessStall.BuyDesk",
       R"({"id":)" + std::to_string(stall) + R"(,"amount":1,"day":0})");
  EXPECT_TRUE(client_->StepUntil([&] { return now->Desks.size() == 2; }));
  EXPECT_FALSE(now->Desks[0]->IsLocked());

  // Set by a successful answer alone, so a refused list would run into the time limit below.
  bool listed = false;
  std::vector<StallMemberPtr> members;
  now->GetMembers([&](bool ok, const std::vector<StallMemberPtr>& list) {
    listed = ok;
    members = list;
  });
  EXPECT_TRUE(client_->StepUntil([&] { return listed; }));
  EXPECT_EQ(members.size(), 3u);

  int blacked = 0;
  const ListenerHandle onBlack = StallModule::EventOnBlackList.Register(
      [&](const ClientEvent&, const EventArgs&) { ++blacked; });
  // The uid is this client's own player, so the push that follows throws him out of the stall he
  // is in.
  Call(*master, "ChessStall.Black",
       R"({"id":)" + std::to_string(stall) + R"(,"uid":)" + std::to_string(Me()) +
           R"(,"black":true})");
  EXPECT_TRUE(client_->StepUntil([&] { return blacked == 1; }));
  EXPECT_FALSE(Stall().Stalls.contains(stall));
  EXPECT_FALSE(Stall().CollectedStalls.contains(stall));
  // Waited for separately, because the current stall may be let go some steps after the event.
  EXPECT_TRUE(client_->StepUntil([&] { return !Stall().NowStall; }));
  EXPECT_FALSE(Stall().LastStallID);
  // The client leaves by itself, and once only; no raw player sends this action here.
  EXPECT_EQ(ServerLogged("ChessStall.Leave"), 1);
  // The same record, still held here, was left as it was.
  EXPECT_EQ(now->ID, stall);
  // The black list holds on the server too: coming back is refused.
  EXPECT_FALSE(Await([&](const StallDone& done) { Stall().EnterStall(stall, done); }));
  StallModule::EventOnMemberEnter.Remove(onEnter);
  StallModule::EventOnBlackList.Remove(onBlack);
}

TEST_F(StallOnlineTest, TheMasterCreatesBuysADeskAndListsHisStalls) {
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().CreateStall("Mine", done); }));
  // Stops the test here if the map is empty, since begin() is read next.
  ASSERT_EQ(Stall().Stalls.size(), 1u);
  EXPECT_EQ(Stall().CreateNum, 1);
  const StallInfoPtr mine = Stall().Stalls.begin()->second;
  EXPECT_EQ(mine->Title, "Mine");
  EXPECT_EQ(mine->MyDuty, StallDuty::Master);
  const auto coins = [&] { return (*client_->client().Bag)[kCoin]->Amount; };
  // Creation costs 20000, so 1000000 falls to 980000.
  EXPECT_EQ(coins(), kStartCoins - 20000);

  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().EnterStall(mine->ID, done); }));
  EXPECT_EQ(Stall().NowStall, mine);  // the record is kept, re-read in place
  ASSERT_TRUE(Await([&](const StallDone& done) { mine->BuyDesk(0, 0, done); }));
  ASSERT_EQ(mine->Desks.size(), 1u);
  // The desk costs another 5000, which leaves 975000.
  EXPECT_EQ(coins(), kStartCoins - 25000);
  const StallDeskPtr desk = mine->Desks[0];
  ASSERT_TRUE(Await([&](const StallDone& done) { desk->ChangePasswd("1234", done); }));
  EXPECT_TRUE(desk->IsLocked());
  // Both sides write to the log that is counted here.
  EXPECT_EQ(client_->CountLogs("1234"), 0);  // neither side logs a desk's password
  ASSERT_TRUE(
      Await([&](const StallDone& done) { mine->ChangeStallTitleAndNotice("New", "N", done); }));
  EXPECT_EQ(mine->Title, "New");

  // A fresh listing: the password comes back to the master, who created one stall.
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().GetMyStall(done); }));
  // Looked up again by id, since the listing may have put a new record in place of `mine`.
  const StallInfoPtr listed = Stall().Stalls.at(mine->ID);
  EXPECT_EQ(listed->Title, "New");
  // The password was set through the old desk record, so finding it here shows that it came with
  // the reply.
  EXPECT_EQ(listed->Desks.at(0)->Passwd, "1234");
  EXPECT_EQ(client_->CountLogs("1234"), 0);
  EXPECT_EQ(Stall().CreateNum, 1);

  const int before = ServerLogged("ChessStall.Delete");
  // An id that is not among his stalls fails at once; the unchanged count below shows that no
  // request went out.
  EXPECT_FALSE(Await([&](const StallDone& done) { Stall().DeleteStall(mine->ID + 1000, done); }));
  EXPECT_EQ(ServerLogged("ChessStall.Delete"), before);
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().DeleteStall(mine->ID, done); }));
  EXPECT_TRUE(Stall().Stalls.empty());
}

TEST_F(StallOnlineTest, LikesFollowTheStallAskedAboutAndOnlineCountsComeBack) {
  const auto master = Player("like-master");
  const int stall = CreateAndEnter(*master);
  // The master enters the second stall last and is counted there, which matters for the online
  // count below.
  const int other = CreateAndEnter(*master);
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().EnterStall(other, done); }));
  // Liking a stall that is not the current one adds no record of the current one.
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().StallCollect(stall, done); }));
  EXPECT_FALSE(Stall().CollectedStalls.contains(other));
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().StallCollect(other, done); }));
  ASSERT_TRUE(Stall().CollectedStalls.contains(other));
  // The liked list and the current stall share one record, so a change to either is seen through
  // both.
  EXPECT_EQ(Stall().CollectedStalls.at(other), Stall().NowStall);

  // Cleared by hand so that the 2 expected below can only have come from the server.
  Stall().NowStall->UpdateOnlineCount(0);
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().GetStallOnline(3, done); }));
  EXPECT_EQ(Stall().Stalls.at(other)->OnlineCount, 2);
  EXPECT_TRUE(Await([&](const StallDone& done) { Stall().GetStallOnline(0, done); }));

  // The same call likes and unlikes: the second one for this stall takes it out again.
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().StallCollect(other, done); }));
  EXPECT_FALSE(Stall().CollectedStalls.contains(other));
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().GetMyStall(done); }));
  // The liked stalls are those of his own list: the first stall he never entered is not.
  EXPECT_TRUE(Stall().CollectedStalls.empty());
}

TEST_F(StallOnlineTest, AReconnectInsideAStallEntersItAgainOnce) {
  const auto master = Player("again-master");
  const int stall = CreateWithDesk(*master);
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().EnterStall(stall, done); }));
  const StallInfoPtr now = Stall().NowStall;
  ASSERT_TRUE(Await([&](const StallDone& done) {
    // GetMembers passes the list along with the flag, so a small wrapper drops the list for Await.
    now->GetMembers([done](bool ok, const std::vector<StallMemberPtr>&) { done(ok); });
  }));
  // The list must be filled first, or finding it empty after the reconnect would say nothing.
  ASSERT_FALSE(now->Members.empty());
  const std::vector<StallMemberPtr>* members = &now->Members;
  // Holding the old desk keeps its memory in use, so a new desk cannot land on the same address
  // and pass for the old one.
  const StallDeskPtr oldDesk = now->Desks.at(0);
  StallMainBoard::Show(now);
  ASSERT_TRUE(client_->StepUntil([] { return StallMainBoard::Ins != nullptr; }));
  // Taken after the first entry, so the check below counts the entries made by the reconnect
  // alone.
  const int enters = ServerLogged("ChessStall.Enter");

  // The server goes away and comes back on the same port; the client logs in again.
  const uint16_t port = server_->WsPort();
  // The old server must free the port and the data folder before the new one takes them.
  server_.reset();
  StartServer(port);
  ASSERT_TRUE(client_->StepUntil([&] { return client_->connects() >= 2; }, 20));
  ASSERT_TRUE(client_->StepUntil([&] { return StallMainBoard::Ins->refreshes == 1; }));
  // Goes on stepping after the first refresh to give a second entry or refresh the time to show
  // up.
  client_->StepFor(0.3);
  EXPECT_EQ(ServerLogged("ChessStall.Enter"), enters + 1);
  EXPECT_EQ(Stall().NowStall, now);
  EXPECT_EQ(&now->Members, members);
  // The stall object and its list stay in place, but the members known before the break are
  // dropped.
  EXPECT_TRUE(now->Members.empty());
  ASSERT_EQ(now->Desks.size(), 1u);
  // Desks are built anew from the reply while keeping their ids, so a desk pointer held across a
  // reconnect is out of date.
  EXPECT_NE(now->Desks[0], oldDesk);
  EXPECT_EQ(now->Desks[0]->ID, oldDesk->ID);
  EXPECT_EQ(StallMainBoard::Ins->refreshes, 1);
}

TEST_F(StallOnlineTest, TheSecondAtADeskInheritsItAndTheLastOutClearsIt) {
  const auto master = Player("seat-master");
  const int stall = CreateWithDesk(*master);
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().EnterStall(stall, done); }));
  const StallDeskPtr desk = Stall().NowStall->Desks.at(0);
  const std::string deskId = std::to_string(desk->ID);

  const auto first = Player("seat-first");
  Call(*first, "ChessStall.Enter", R"({"id":)" + std::to_string(stall) + "}");
  Call(*first, "StallDesk.Enter", R"({"id":)" + deskId + R"(,"passwd":null})");
  // The client is in the stall but not at the desk; it learns of the game there through a push.
  ASSERT_TRUE(client_->StepUntil([&] { return desk->DeskInfo != nullptr; }));
  EXPECT_NE(desk->OwnerID, Me());
  // Set to something other than 0 so that both keeping it and clearing it can be seen later.
  Call(*first, "StallDesk.ChangeCoin", R"({"id":)" + deskId + R"(,"coin":300})");
  ASSERT_TRUE(client_->StepUntil([&] { return desk->Coin == 300; }));

  // The desk has no password, so none is given.
  ASSERT_TRUE(Await([&](const StallDone& done) { desk->JoinDesk(std::nullopt, done); }));
  ASSERT_TRUE(desk->DeskInfo->myPlayer);
  EXPECT_EQ(desk->DeskInfo->myPlayer->ID, Me());
  int promoted = 0;
  const ListenerHandle onOwner = StallModule::EventChangeStallDeskMaster.Register(
      [&](const ClientEvent&, const EventArgs&) { ++promoted; });
  Call(*first, "Desk.Leave", "{}");
  // The player who remains becomes the owner without asking, and the event is raised once for it.
  ASSERT_TRUE(client_->StepUntil([&] { return desk->OwnerID == Me(); }));
  EXPECT_EQ(promoted, 1);
  EXPECT_TRUE(desk->DeskInfo);
  // A change of owner keeps the game and its stake; they end with the last player.
  EXPECT_EQ(desk->Coin, 300);

  ASSERT_TRUE(Await([&](const StallDone& done) { desk->LeaveStallDesk(done); }));
  // Nobody is left, so the game is dropped and the coin goes from 300 back to 0.
  EXPECT_FALSE(desk->DeskInfo);
  EXPECT_EQ(desk->Coin, 0);
  EXPECT_EQ(client_->CountLogs("所有玩家都离开"), 1);
  // Leaving an empty desk behind is not a change of owner to this client.
  EXPECT_EQ(promoted, 1);
  StallModule::EventChangeStallDeskMaster.Remove(onOwner);
}

TEST_F(StallOnlineTest, TheResumeReachesTheCurrentStallItsDesksAndTheFriendBattles) {
  // The resume code reaches the stall and friend modules through these links, so each link is
  // tried against the state of the real module.
  ResumeLinks& links = ResumeLinks::Installed();
  const auto master = Player("resume-master");
  const int stall = CreateWithDesk(*master);
  // Before entering there is no current stall, and the link has to say so instead of giving an id.
  EXPECT_FALSE(links.CurrentStall());
  ASSERT_TRUE(Await([&](const StallDone& done) { links.EnterStall(stall, done); }));
  EXPECT_EQ(links.CurrentStall(), stall);
  const StallDeskPtr desk = Stall().NowStall->Desks.at(0);
  EXPECT_TRUE(links.HasStallDesk(desk->ID));
  // An id that no desk of the current stall has must be denied.
  EXPECT_FALSE(links.HasStallDesk(desk->ID + 1));

  links.KeepStallDesk(desk->ID, JObject::Parse(R"({"id": 7})"));  // lacks its state
  // A desk that cannot be read is dropped whole; no half-filled record is left behind.
  EXPECT_FALSE(desk->DeskInfo);
  links.KeepStallDesk(desk->ID,
                      JObject::Parse(R"({"id": 7, "state": 1, "mode": 7, "watcher": 0})"));
  ASSERT_TRUE(desk->DeskInfo);
  EXPECT_EQ(desk->DeskInfo->id, 7);

  links.MarkInvitedRoom(31);
  EXPECT_TRUE(client_->client().Friend->InviteBattleRooms.contains(31));
}

TEST_F(StallOnlineTest, DeskPushesMoveOwnershipAndForeignPushesChangeNothing) {
  const auto master = Player("push-master");
  const int stall = CreateWithDesk(*master);
  ASSERT_TRUE(Await([&](const StallDone& done) { Stall().EnterStall(stall, done); }));
  const StallInfoPtr now = Stall().NowStall;
  const StallDeskPtr desk = now->Desks.at(0);
  const std::string d = std::to_string(desk->ID), me = std::to_string(Me());
  int promoted = 0, entered = 0;
  const ListenerHandle onOwner = StallModule::EventChangeStallDeskMaster.Register(
      [&](const ClientEvent&, const EventArgs&) { ++promoted; });
  const ListenerHandle onEnter = StallModule::EventOnMemberEnter.Register(
      [&](const ClientEvent&, const EventArgs&) { ++entered; });
  // The cases run in order on one desk and the promotions add up. The event is raised only when
  // the desk passes to the local player from someone else: owner 0 gives 0, the move to him 1, and
  // keeping it or passing it to player 9 leaves it at 1.
  struct Case {
    const char* what;
    std::string params;
    int owner;
    int promotions;
  } leaves[] = {
      {"no owner: 0", R"({"uid": 5, "deskId": )" + d + "}", 0, 0},
      {"to the local player", R"({"uid": 5, "deskId": )" + d + R"(, "owner": )" + me + "}", Me(),
       1},
      {"kept by the local player", R"({"uid": 6, "deskId": )" + d + R"(, "owner": )" + me + "}",
       Me(), 1},
      {"to another", R"({"uid": 6, "deskId": )" + d + R"(, "owner": 9})", 9, 1},
  };
  for (const Case& c : leaves) {
    Stall().OnPlayerLeaveDesk(Push("Stall.OnPlayerLeaveDesk", c.params));
    EXPECT_EQ(desk->OwnerID, c.owner) << c.what;
    EXPECT_EQ(promoted, c.promotions) << c.what;
  }

  const int online = now->OnlineCount;
  // Stall 999 is not the current one: listeners still hear the push, but the online count of the
  // current stall must not move.
  Stall().OnMemberEnter(
      Push("Stall.OnMemberEnter", R"({"stallId": 999, "id": 77, "duty": 1, "lastTime": 0})"));
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(now->OnlineCount, online);
  // Neither push may close the current stall: the first names it but lifts the ban, the second
  // bans from another one.
  Stall().OnBlack(
      Push("Stall.OnBlack", R"({"id": )" + std::to_string(stall) + R"(, "black": false})"));
  Stall().OnBlack(Push("Stall.OnBlack", R"({"id": 999, "black": true})"));
  EXPECT_EQ(Stall().NowStall, now);
  // A push lacking a key it needs changes nothing.
  EXPECT_THROW(
      Stall().OnChangeCoin(Push("Stall.OnChangeCoin", R"({"id": )" + std::to_string(stall) +
                                                          R"(, "deskId": )" + d + "}")),
      JsonException);
  // The push named the desk but no coin, so the stake is still what it was.
  EXPECT_EQ(desk->Coin, 0);

  // A member's title change is refused here, with nothing sent.
  now->MyDuty = StallDuty::Member;
  EXPECT_FALSE(
      Await([&](const StallDone& done) { now->ChangeStallTitleAndNotice("X", "Y", done); }));
  // The duty is checked on the client before anything is sent, so the server logged no such
  // request.
  EXPECT_EQ(ServerLogged("ChessStall.ChangeTitleAndNotice"), 0);
  EXPECT_TRUE(Await([&](const StallDone& done) { Stall().GetStallOnline(0, done); }));
  // Asking for 0 stalls still sends a request, with an empty list of ids, and counts as a success.
  EXPECT_EQ(ServerLogged("ChessStall.GetStallOnline", R"(P:{"ids":[]})"), 1);
  StallModule::EventChangeStallDeskMaster.Remove(onOwner);
  StallModule::EventOnMemberEnter.Remove(onEnter);
}

// Replies the stand-in would not give: a stall without its title, a refused member list.
class StallScriptedTest : public StallOnlineTest {
 protected:
  // Runs before the client connects, so the scripted replies are in place for its first request.
  // The other actions keep their usual answers.
  void Prepare(server::GameServer& server) override {
    server.Services().Service("ChessStall").Add("Enter", [](const server::Call& call) {
      call.reply.Result(JObject::Parse(R"({"id": 5, "owner": 1, "ownerName": "A", "notice": "",
                                           "createTime": 0})"));
    });
    server.Services().Service("ChessStall").Add("GetUserList", [](const server::Call& call) {
      call.reply.Error("拒绝");
    });
  }
};

TEST_F(StallScriptedTest, AnUnreadableEnterRunsNoCallbackAndAFailedListEmptiesTheLists) {
  bool called = false;
  // Await does not fit here: it would report the missing callback as a failure, and that is the
  // expected outcome.
  Stall().EnterStall(5, [&](bool) { called = true; });
  client_->StepFor(0.5);
  EXPECT_FALSE(called);
  // The reply has to be read in full before the current stall is set, so one without a title
  // leaves no trace.
  EXPECT_FALSE(Stall().NowStall);
  EXPECT_FALSE(Stall().LastStallID);

  // Built by hand with its title, since entering cannot provide a stall in this fixture.
  const auto stall = std::make_shared<StallInfo>(JObject::Parse(
      R"({"id": 5, "owner": 1, "ownerName": "A", "title": "T", "notice": "", "createTime": 0})"));
  stall->Members.push_back(
      std::make_shared<StallMemberInfo>(JObject::Parse(R"({"id": 3, "duty": 1, "lastTime": 0})")));
  // All three lists start with the same member, so each one found empty later was really cleared.
  stall->BlackedMembers = stall->Members;
  stall->BanSpeakMembers = stall->Members;
  // The expected answer is false, so a plain bool could not tell a refusal from an answer still on
  // its way.
  std::optional<bool> listed;
  stall->GetMembers([&](bool ok, const std::vector<StallMemberPtr>&) { listed = ok; });
  ASSERT_TRUE(client_->StepUntil([&] { return listed.has_value(); }));
  EXPECT_FALSE(*listed);
  // After a refusal the old entries are not kept as if they were current; all three lists are
  // emptied.
  EXPECT_TRUE(stall->Members.empty());
  EXPECT_TRUE(stall->BanSpeakMembers.empty());
  EXPECT_TRUE(stall->BlackedMembers.empty());
}

}  // namespace
}  // namespace xq::testing
