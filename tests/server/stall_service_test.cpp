// The chess stalls over the WebSocket port: creation for coins, entering and the pushes to
// the players present, desks bought by the master, moderation by duty, and refusals that
// change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Given to new players through the settings, so a balance can be checked as this minus what was
// spent.
constexpr int64_t kStartCoins = 1000000;
constexpr int kCoin = 10;

class StallServiceTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // The server's monotonic time stands still until a test adds to clockMs_, so a step can run
    // out without real waiting. The clock is in place before StartServer.
    monotonicMs_ = [this] { return clockMs_.load(); };
    server::ServerSettings settings;
    settings.newPlayerCoins = kStartCoins;
    StartServer(settings);
  }

  static std::string Id(int64_t id) { return std::to_string(id); }

  // Creates a stall as `s`; its id.
  static int64_t Create(Session& s, const std::string& title = "Corner") {
    // The title is put into the JSON as it stands, so it must hold no quotes or backslashes. A
    // failed creation is recorded here but does not end the calling test, which then goes on with
    // the id found in the answer, or 0.
    const JObjectPtr answer =
        Call(*s.client, "ChessStall.Create", R"({"title":")" + title + R"(","notice":"hi"})");
    EXPECT_EQ(ErrorOf(answer), "");
    return answer ? answer["P"]["stall"]["id"]->OptLong(0) : 0;
  }

  static JObjectPtr Enter(Session& s, int64_t stall) {
    return Call(*s.client, "ChessStall.Enter", R"({"id":)" + Id(stall) + "}");
  }

  // The pushes the session got so far, by action: a round trip makes sure they have arrived.
  static std::vector<JObjectPtr> Pushes(Session& s, const std::string& action) {
    // The call asks about no stalls and serves only as a barrier: pushes sent before its answer
    // are skipped while waiting for it and can then be taken. Taking them empties the list, so
    // frames with other actions are dropped, and one call cannot be followed by a second for a
    // different action that came earlier.
    s.client->Call("ChessStall.GetStallOnline", JObject::Parse(R"({"ids":[]})"));
    std::vector<JObjectPtr> found;
    for (const JObjectPtr& frame : s.client->TakeSkipped())
      if (frame["A"]->OptString() == action) found.push_back(frame);
    return found;
  }

  // The next frame with that action, skipped ones first; null when none comes in time.
  static JObjectPtr Next(Session& s, const std::string& action) {
    // Frames passed over on the way to the match are lost, as is the rest of the skipped batch, so
    // successive calls on one session must ask for actions in the order they arrive.
    for (const JObjectPtr& frame : s.client->TakeSkipped())
      if (frame["A"]->OptString() == action) return frame;
    while (const JObjectPtr frame = s.client->ReceiveFrame())
      if (frame["A"]->OptString() == action) return frame;
    return nullptr;
  }

  std::atomic<int64_t> clockMs_{1'000'000};

  // The balance comes from the bag in the answer to a fresh login. The tests therefore log the
  // device in again after this call before they use its session further.
  int64_t Coins(const std::string& device) {
    return Login(device).login["bag"][std::to_string(kCoin)]["amount"]->AsLong();
  }
};

TEST_F(StallServiceTest, TwoPlayersMeetInAStallAndTheMasterBlackListsOne) {
  Session a = Login("master");
  Session b = Login("guest");
  const int64_t stall = Create(a);
  // The first stall costs 20000, which leaves 980000.
  EXPECT_EQ(Coins("master"), kStartCoins - 20000);
  a = Login("master");
  ASSERT_EQ(ErrorOf(Enter(a, stall)), "");

  const JObjectPtr entered = Enter(b, stall);
  ASSERT_EQ(ErrorOf(entered), "");
  EXPECT_EQ(entered["P"]["duty"]->AsInt(), 1);
  // The count includes the player entering: the master was in already, so the guest makes two.
  EXPECT_EQ(entered["P"]["online"]->AsInt(), 2);
  // One push in total means the master's own entry was not pushed back to him; the one he has is
  // about the guest.
  const std::vector<JObjectPtr> arrivals = Pushes(a, "Stall.OnMemberEnter");
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0]["P"]["id"]->AsLong(), b.id);
  EXPECT_EQ(arrivals[0]["P"]["stallId"]->AsLong(), stall);

  // One desk for seven days: the first price of the table, paid by the master only.
  const JObjectPtr bought =
      Call(*a.client, "ChessStall.BuyDesk", R"({"id":)" + Id(stall) + R"(,"amount":0,"day":0})");
  ASSERT_EQ(ErrorOf(bought), "");
  // 1000000 less 20000 for the stall and 5000 for the desk is 975000.
  EXPECT_EQ(bought["P"]["item"]["amount"]->AsLong(), kStartCoins - 25000);
  const int64_t desk = bought["P"]["desks"][0]["id"]->AsLong();
  const std::vector<JObjectPtr> sold = Pushes(b, "Stall.OnBuyDesk");
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0]["P"]["desks"][0]["id"]->AsLong(), desk);

  // The password reaches the master; the others only see the lock.
  ASSERT_EQ(ErrorOf(Call(*a.client, "StallDesk.ChangePasswd",
                         R"({"id":)" + Id(desk) + R"(,"passwd":"8888"})")),
            "");
  // Entering again while already inside succeeds and returns the present state, so the tests use
  // it to read a stall as a given player sees it.
  const JObjectPtr masterView = Enter(a, stall);
  EXPECT_EQ(masterView["P"]["desks"][0]["passwd"]->AsString(), "8888");
  const JObjectPtr guestView = Enter(b, stall);
  EXPECT_TRUE(guestView["P"]["desks"][0]["passwd"]->IsNone());
  EXPECT_TRUE(guestView["P"]["desks"][0]["locked"]->AsBool());

  ASSERT_EQ(ErrorOf(Call(*a.client, "ChessStall.Black",
                         R"({"id":)" + Id(stall) + R"(,"uid":)" + Id(b.id) + R"(,"black":true})")),
            "");
  const std::vector<JObjectPtr> blacked = Pushes(b, "Stall.OnBlack");
  ASSERT_EQ(blacked.size(), 1u);
  EXPECT_TRUE(blacked[0]["P"]["black"]->AsBool());
  // To the others a black-listed player appears to leave, through the same push as an ordinary
  // departure.
  EXPECT_EQ(Pushes(a, "Stall.OnMemberLeave").size(), 1u);
  // The client leaves on the push; leaving a stall already left succeeds again.
  EXPECT_EQ(ErrorOf(Call(*b.client, "ChessStall.Leave", R"({"id":)" + Id(stall) + "}")), "");
  // Leave is accepted from a black-listed player, but entering is not, and the stall is gone from
  // his own list too.
  EXPECT_NE(ErrorOf(Enter(b, stall)), "");
  EXPECT_EQ(Call(*b.client, "ChessStall.GetMyStall", "{}")["P"]["join"]->ToString(), "[]");
  // The answer maps each stall id asked for to its number of players present; with the guest out,
  // only the master is counted.
  EXPECT_EQ(Call(*a.client, "ChessStall.GetStallOnline", R"({"ids":[)" + Id(stall) + "]}")["P"]
                ->ToString(),
            R"({")" + Id(stall) + R"(":1})");
}

// The master's changes to the stall are kept and pushed to the others present, not to him.
TEST_F(StallServiceTest, TheMastersTitleAndClearedDescriptionsReachTheOthersPresent) {
  Session a = Login("master");
  Session b = Login("guest");
  const int64_t stall = Create(a, "Old");
  a = Login("master");
  ASSERT_EQ(ErrorOf(Enter(a, stall)), "");
  ASSERT_EQ(ErrorOf(Enter(b, stall)), "");
  const JObjectPtr bought =
      Call(*a.client, "ChessStall.BuyDesk", R"({"id":)" + Id(stall) + R"(,"amount":0,"day":0})");
  ASSERT_EQ(ErrorOf(bought), "");
  const std::string desk = Id(bought["P"]["desks"][0]["id"]->AsLong());
  ASSERT_EQ(
      ErrorOf(Call(*a.client, "StallDesk.ChangeDesc", R"({"id":)" + desk + R"(,"desc":"fast"})")),
      "");
  // The description is set first and seen by the guest, so the empty one at the end shows that it
  // was cleared, not that it was never there.
  EXPECT_EQ(Enter(b, stall)["P"]["desks"][0]["desc"]->AsString(), "fast");

  ASSERT_EQ(ErrorOf(Call(*a.client, "ChessStall.ChangeTitleAndNotice",
                         R"({"id":)" + Id(stall) + R"(,"title":"New","notice":"welcome"})")),
            "");
  const std::vector<JObjectPtr> titles = Pushes(b, "Stall.OnStallTitleChange");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0]["P"]->ToString(),
            R"({"id":)" + Id(stall) + R"(,"title":"New","notice":"welcome"})");
  ASSERT_EQ(ErrorOf(Call(*a.client, "ChessStall.ClearAllDesc", R"({"id":)" + Id(stall) + "}")), "");
  const std::vector<JObjectPtr> cleared = Pushes(b, "Stall.OnClearAllDesc");
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(cleared[0]["P"]->ToString(), R"({"id":)" + Id(stall) + "}");
  // By now the master has made further calls, so a push to him about his own title would have
  // arrived.
  EXPECT_TRUE(Pushes(a, "Stall.OnStallTitleChange").empty());

  // The pushes alone would not prove that anything was stored; a new view must show the same
  // title, notice and emptied description.
  const JObjectPtr view = Enter(b, stall);
  EXPECT_EQ(view["P"]["title"]->AsString(), "New");
  EXPECT_EQ(view["P"]["notice"]->AsString(), "welcome");
  EXPECT_EQ(view["P"]["desks"][0]["desc"]->AsString(), "");
}

TEST_F(StallServiceTest, RefusalsChangeNothing) {
  Session a = Login("owner");
  Session b = Login("manager");
  const int64_t stall = Create(a, "Original");
  ASSERT_EQ(ErrorOf(Enter(b, stall)), "");
  // Duty 9 makes b a manager, so the cases below test the limits of that duty and not those of a
  // plain visitor.
  ASSERT_EQ(ErrorOf(Call(*a.client, "ChessStall.ChangeDuty",
                         R"({"id":)" + Id(stall) + R"(,"uid":)" + Id(b.id) + R"(,"duty":9})")),
            "");
  // Taken after the stall was paid for, so the comparison at the end covers the refused calls
  // alone. Both players log in again before the table is built, because its strings use their ids
  // and its pointers their sessions.
  const int64_t coins = Coins("owner");
  a = Login("owner");
  b = Login("manager");
  const std::string id = Id(stall);
  // Each case breaks one rule: either the caller lacks the duty for a request that is otherwise
  // well formed, or the master himself sends a value that is not accepted.
  struct Case {
    const char* what;
    Session* who;
    std::string action;
    std::string params;
  } cases[] = {
      {"a manager's title change", &b, "ChessStall.ChangeTitleAndNotice",
       R"({"id":)" + id + R"(,"title":"Mine","notice":""})"},
      {"a manager black-listing the master", &b, "ChessStall.Black",
       R"({"id":)" + id + R"(,"uid":)" + Id(a.id) + R"(,"black":true})"},
      {"the master made a manager", &a, "ChessStall.ChangeDuty",
       R"({"id":)" + id + R"(,"uid":)" + Id(a.id) + R"(,"duty":9})"},
      {"a duty outside 1 and 9", &a, "ChessStall.ChangeDuty",
       R"({"id":)" + id + R"(,"uid":)" + Id(b.id) + R"(,"duty":10})"},
      {"a manager's desk purchase", &b, "ChessStall.BuyDesk",
       R"({"id":)" + id + R"(,"amount":0,"day":0})"},
      {"an amount outside the table", &a, "ChessStall.BuyDesk",
       R"({"id":)" + id + R"(,"amount":3,"day":0})"},
      {"a day outside the table", &a, "ChessStall.BuyDesk",
       R"({"id":)" + id + R"(,"amount":0,"day":-1})"},
      {"a text id", &a, "ChessStall.Enter", R"({"id":")" + id + R"("})"},
      {"an empty title", &a, "ChessStall.ChangeTitleAndNotice",
       R"({"id":)" + id + R"(,"title":"","notice":""})"},
      {"a title over the limit", &a, "ChessStall.Create",
       R"({"title":")" + std::string(17, 'x') + R"(","notice":""})"},
      {"a manager deleting", &b, "ChessStall.Delete", R"({"id":)" + id + "}"},
      {"an unknown stall", &a, "ChessStall.Enter", R"({"id":999999})"},
  };
  // EXPECT keeps the loop going after a failure, and the case's text tells which request was
  // wrongly accepted.
  for (const Case& c : cases)
    EXPECT_NE(ErrorOf(Call(*c.who->client, c.action, c.params)), "") << c.what;
  EXPECT_EQ(Coins("owner"), coins);
  // The stall is read back through a new login, since Coins has just logged the owner in. One
  // joined stall with its first title, no desks and a creation count of 1 rule out a partly
  // applied change, including the refused second creation.
  const JObjectPtr mine = Call(*Login("owner").client, "ChessStall.GetMyStall", "{}");
  ASSERT_EQ(mine["P"]["join"]->Count(), 1);
  EXPECT_EQ(mine["P"]["join"][0]["title"]->AsString(), "Original");
  EXPECT_EQ(mine["P"]["join"][0]["desks"]->ToString(), "[]");
  EXPECT_EQ(mine["P"]["create"]->AsInt(), 1);
}

TEST_F(StallServiceTest, CreationsCostByTheirNumberAndStopAtTen) {
  Session a = Login("builder");
  // "CreateCostCoin" lists three prices; later creations pay the last.
  const std::vector<int64_t> prices = {20000, 50000, 100000, 100000};
  int64_t spent = 0;
  // The sum spent grows to 20000, 70000, 170000 and 270000, so the balance after the fourth
  // creation is 730000. The balance is checked after each step so that a wrong price shows at its
  // own creation.
  for (const int64_t price : prices) {
    Create(a, "S");
    spent += price;
    EXPECT_EQ(Coins("builder"), kStartCoins - spent);
    a = Login("builder");
  }
  // Four stalls exist, so i starts at 4 and six more make ten. At 100000 each they leave 130000,
  // still enough for another, so the refusal that follows comes from the number of stalls and not
  // from a lack of coins.
  for (int i = 4; i < 10; ++i) Create(a, "S");
  const int64_t coins = Coins("builder");
  a = Login("builder");
  EXPECT_NE(ErrorOf(Call(*a.client, "ChessStall.Create", R"({"title":"Eleventh","notice":""})")),
            "");
  EXPECT_EQ(Coins("builder"), coins);
}

TEST_F(StallServiceTest, ADeletedStallIsReportedOnceToItsMembers) {
  Session a = Login("closer");
  Session b = Login("regular");
  const int64_t stall = Create(a);
  // A second stall by the same master shows that the deletion removes one stall and leaves the
  // guest's membership in the other.
  const int64_t other = Create(a, "Other");
  ASSERT_EQ(ErrorOf(Enter(b, stall)), "");
  const JObjectPtr bought =
      Call(*a.client, "ChessStall.BuyDesk", R"({"id":)" + Id(stall) + R"(,"amount":0,"day":0})");
  const std::string desk = Id(bought["P"]["desks"][0]["id"]->AsLong());
  // The guest takes a seat before the deletion, so it has to clear a desk as well as a membership.
  ASSERT_EQ(ErrorOf(Call(*b.client, "StallDesk.Enter", R"({"id":)" + desk + R"(,"passwd":null})")),
            "");
  ASSERT_EQ(ErrorOf(Enter(b, other)), "");
  ASSERT_EQ(ErrorOf(Call(*a.client, "ChessStall.Delete", R"({"id":)" + Id(stall) + "}")), "");
  // Its desks are left too: the seat is gone with the stall.
  EXPECT_TRUE(Login("regular").login["stallId"]->IsNone());
  b = Login("regular");

  // The first GetMyStall after the deletion delivers the report and uses it up, so the same call
  // just below gets an empty list. No earlier call by the guest may come between the deletion and
  // this one.
  const JObjectPtr first = Call(*b.client, "ChessStall.GetMyStall", "{}");
  EXPECT_EQ(first["P"]["deletes"]->ToString(), R"([{"id":)" + Id(stall) + "}]");
  ASSERT_EQ(first["P"]["join"]->Count(), 1);
  EXPECT_EQ(first["P"]["join"][0]["id"]->AsLong(), other);
  EXPECT_EQ(Call(*b.client, "ChessStall.GetMyStall", "{}")["P"]["deletes"]->ToString(), "[]");
  // The master deleted the stall himself and gets no report of it.
  EXPECT_EQ(Call(*a.client, "ChessStall.GetMyStall", "{}")["P"]["deletes"]->ToString(), "[]");
  EXPECT_NE(ErrorOf(Enter(b, stall)), "");
}

TEST_F(StallServiceTest, TheHotListPutsTheFullestFirstAndALostLinkLeaves) {
  Session a = Login("hot-a");
  Session b = Login("hot-b");
  // The quiet stall is created first and the busy one second, so a list in order of creation would
  // fail the checks below.
  const int64_t quiet = Create(a, "Quiet");
  const int64_t busy = Create(a, "Busy");
  ASSERT_EQ(ErrorOf(Enter(a, busy)), "");
  ASSERT_EQ(ErrorOf(Enter(b, busy)), "");
  const JObjectPtr hot = Call(*b.client, "ChessStall.GetHotStall", "{}");
  ASSERT_EQ(hot["P"]->Count(), 2);
  EXPECT_EQ(hot["P"][0]["id"]->AsLong(), busy);
  EXPECT_EQ(hot["P"][0]["online"]->AsInt(), 2);
  EXPECT_EQ(hot["P"][1]["id"]->AsLong(), quiet);

  // Destroying the client drops the connection without a Leave request, so the server has to
  // notice the loss by itself.
  b.client.reset();
  // The server sees the link go; the master hears the guest leave.
  bool left = false;
  // The loss reaches the server at no fixed moment, so the master's pushes are asked for up to 100
  // times with 20 ms between, about two seconds of waiting at most, and the loop ends at the first
  // sign.
  for (int i = 0; i < 100 && !left; ++i) {
    left = !Pushes(a, "Stall.OnMemberLeave").empty();
    if (!left) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(left);
  EXPECT_EQ(Call(*a.client, "ChessStall.GetStallOnline", R"({"ids":[)" + Id(busy) + "]}")["P"]
                ->ToString(),
            R"({")" + Id(busy) + R"(":1})");
  // A list of ids holding a text is refused, not answered with an empty map.
  EXPECT_NE(ErrorOf(Call(*a.client, "ChessStall.GetStallOnline", R"({"ids":["x"]})")), "");
}

TEST_F(StallServiceTest, SeatsOwnersStakesAndTheLockedDesk) {
  Session m = Login("desk-master");
  Session b = Login("desk-b");
  Session c = Login("desk-c");
  const int64_t stall = Create(m);
  for (Session* s : {&m, &b, &c}) ASSERT_EQ(ErrorOf(Enter(*s, stall)), "");
  // Amount and day are positions in the price table, not numbers of desks or days: amount 1 buys
  // the two desks used below, one left open and one locked.
  const JObjectPtr bought =
      Call(*m.client, "ChessStall.BuyDesk", R"({"id":)" + Id(stall) + R"(,"amount":1,"day":0})");
  const std::string open = Id(bought["P"]["desks"][0]["id"]->AsLong());
  const std::string locked = Id(bought["P"]["desks"][1]["id"]->AsLong());
  ASSERT_EQ(ErrorOf(Call(*m.client, "StallDesk.ChangePasswd",
                         R"({"id":)" + locked + R"(,"passwd":"8888"})")),
            "");

  const JObjectPtr sat =
      Call(*b.client, "StallDesk.Enter", R"({"id":)" + open + R"(,"passwd":null})");
  ASSERT_EQ(ErrorOf(sat), "");
  // The first to sit down owns the desk, even though the stall belongs to another player.
  EXPECT_EQ(sat["P"]["owner"]->AsLong(), b.id);
  EXPECT_EQ(sat["P"]["myPlayer"]["id"]->AsLong(), b.id);
  const std::vector<JObjectPtr> joined = Pushes(m, "Stall.OnPlayerJoinDesk");
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0]["P"]["uid"]->AsLong(), b.id);
  EXPECT_EQ(Id(joined[0]["P"]["stallDeskId"]->AsLong()), open);

  const std::string stake = R"({"id":)" + open + R"(,"coin":500})";
  ASSERT_EQ(ErrorOf(Call(*b.client, "StallDesk.ChangeCoin", stake)), "");
  EXPECT_EQ(Pushes(m, "Stall.OnChangeCoin").size(), 1u);
  // The desk belongs to b, so the stall's master counts as a non-owner here. b has spent nothing,
  // which makes a stake of 1000001 just one coin more than he has.
  struct Case {
    const char* what;
    Session* who;
    std::string action, params;
  } refused[] = {
      {"a stake above a seated player's coins", &b, "StallDesk.ChangeCoin",
       R"({"id":)" + open + R"(,"coin":)" + std::to_string(kStartCoins + 1) + "}"},
      {"a clock change by a non-owner", &m, "StallDesk.ChangeSetting",
       R"({"id":)" + open + R"(,"totalTime":600,"stepTime":60,"countDown":30})"},
      {"a clock outside its range", &b, "StallDesk.ChangeSetting",
       R"({"id":)" + open + R"(,"totalTime":1,"stepTime":60,"countDown":30})"},
      {"a locked desk without the password", &c, "StallDesk.Enter",
       R"({"id":)" + locked + R"(,"passwd":null})"},
      {"a wrong password", &c, "StallDesk.Enter", R"({"id":)" + locked + R"(,"passwd":"1"})"},
      {"a kick by a non-owner", &m, "StallDesk.KickPlayer",
       R"({"id":)" + open + R"(,"uid":)" + Id(b.id) + "}"},
  };
  for (const Case& r : refused)
    EXPECT_NE(ErrorOf(Call(*r.who->client, r.action, r.params)), "") << r.what;

  // A second player joins and is kicked out by the owner, whose table hears him leave; he
  // may sit down again.
  const std::string sitOpen = R"({"id":)" + open + R"(,"passwd":null})";
  ASSERT_EQ(ErrorOf(Call(*c.client, "StallDesk.Enter", sitOpen)), "");
  ASSERT_EQ(ErrorOf(Call(*b.client, "StallDesk.KickPlayer",
                         R"({"id":)" + open + R"(,"uid":)" + Id(c.id) + "}")),
            "");
  EXPECT_TRUE(Next(c, "Desk.OnKickout"));
  EXPECT_TRUE(Next(b, "Desk.OnPlayerLeave"));
  // The owner leaves and the other inherits; the last out clears it.
  ASSERT_EQ(ErrorOf(Call(*c.client, "StallDesk.Enter", sitOpen)), "");
  // Takes and drops what the master has received so far, such as pushes about the kick, so that
  // the count below covers only the owner's leaving.
  Pushes(m, "");
  ASSERT_EQ(ErrorOf(Call(*b.client, "Desk.Leave", "{}")), "");
  const std::vector<JObjectPtr> left = Pushes(m, "Stall.OnPlayerLeaveDesk");
  ASSERT_EQ(left.size(), 1u);
  // The push names the owner after the departure, which is c, the player still seated.
  EXPECT_EQ(left[0]["P"]["owner"]->AsLong(), c.id);
  ASSERT_EQ(ErrorOf(Call(*c.client, "Desk.Leave", "{}")), "");
  const JObjectPtr view = Enter(m, stall);
  // The stake of 500 set by b does not outlast the last player: an empty desk goes back to 0.
  EXPECT_EQ(view["P"]["desks"][0]["coin"]->AsLong(), 0);

  // The password seats; a player still seated gets back without it, also after a new login.
  ASSERT_EQ(
      ErrorOf(Call(*c.client, "StallDesk.Enter", R"({"id":)" + locked + R"(,"passwd":"8888"})")),
      "");
  // A new login does not free the seat: the answer carries the stall, the desk and the player's
  // own place at it.
  c = Login("desk-c");
  EXPECT_EQ(c.login["stallId"]->AsLong(), stall);
  EXPECT_EQ(Id(c.login["stallDeskId"]->AsLong()), locked);
  EXPECT_EQ(c.login["desk"]["myPlayer"]["id"]->AsLong(), c.id);
  // The desk is still locked, but a null password is accepted from the player already sitting
  // there, unlike the same request refused above when c had no seat.
  EXPECT_EQ(
      ErrorOf(Call(*c.client, "StallDesk.Enter", R"({"id":)" + locked + R"(,"passwd":null})")), "");
  EXPECT_EQ(ErrorOf(Call(*c.client, "Desk.Resume", "{}")), "");

  // Black-listing unseats.
  Pushes(m, "");
  ASSERT_EQ(ErrorOf(Call(*m.client, "ChessStall.Black",
                         R"({"id":)" + Id(stall) + R"(,"uid":)" + Id(c.id) + R"(,"black":true})")),
            "");
  EXPECT_EQ(Pushes(m, "Stall.OnPlayerLeaveDesk").size(), 1u);
  // The open desk needs no password, so this refusal comes from the black list.
  EXPECT_NE(ErrorOf(Call(*c.client, "StallDesk.Enter", R"({"id":)" + open + R"(,"passwd":null})")),
            "");
  EXPECT_TRUE(Login("desk-c").login["stallId"]->IsNone());
}

// b sits first and owns the desk, c joins; they play for b's stake on b's clock.
TEST_F(StallServiceTest, AStallGameIsPlayedForTheStakeOnTheDesksClock) {
  Session m = Login("game-master");
  Session b = Login("game-b");
  Session c = Login("game-c");
  const int64_t stall = Create(m);
  // Entering the stall comes before sitting at its desks, and the master stays inside to receive
  // the stall's pushes.
  for (Session* s : {&m, &b, &c}) ASSERT_EQ(ErrorOf(Enter(*s, stall)), "");
  const std::string desk =
      Id(Call(*m.client, "ChessStall.BuyDesk",
              R"({"id":)" + Id(stall) + R"(,"amount":1,"day":0})")["P"]["desks"][0]["id"]
             ->AsLong());
  const std::string sit = R"({"id":)" + desk + R"(,"passwd":null})";
  ASSERT_EQ(ErrorOf(Call(*b.client, "StallDesk.Enter", sit)), "");
  // Stake and clock are set by b while he sits alone and no game is running; the same requests are
  // refused once play has begun.
  ASSERT_EQ(
      ErrorOf(Call(*b.client, "StallDesk.ChangeCoin", R"({"id":)" + desk + R"(,"coin":500})")), "");
  ASSERT_EQ(ErrorOf(Call(*b.client, "StallDesk.ChangeSetting",
                         R"({"id":)" + desk + R"(,"totalTime":60,"stepTime":10,"countDown":10})")),
            "");
  ASSERT_EQ(ErrorOf(Call(*c.client, "StallDesk.Enter", sit)), "");
  EXPECT_NE(ErrorOf(Call(*b.client, "Desk.Join", R"({"mode":2,"index":0})")), "")
      << "a player at a stall desk is seated elsewhere only after leaving it";

  // c's side in the game begun.
  const auto start = [&] {
    for (Session* s : {&b, &c})
      EXPECT_EQ(ErrorOf(Call(*s->client, "Desk.ChangeReady", R"({"ready":true})")), "");
    // b's start push is read too, so both players are known to have begun.
    EXPECT_TRUE(Next(b, "Desk.OnStart"));
    const JObjectPtr started = Next(c, "Desk.OnStart");
    return started ? started["P"]["side"]->AsLong() : -1;
  };
  ASSERT_GE(start(), 0);
  // These requests come from b, who owns the desk, so they are refused because of the running game
  // and not for want of ownership.
  struct Case {
    const char* what;
    std::string action, params;
  } duringPlay[] = {
      {"a stake change", "StallDesk.ChangeCoin", R"({"id":)" + desk + R"(,"coin":10})"},
      {"a clock change", "StallDesk.ChangeSetting",
       R"({"id":)" + desk + R"(,"totalTime":600,"stepTime":60,"countDown":30})"},
      {"a kick", "StallDesk.KickPlayer", R"({"id":)" + desk + R"(,"uid":)" + Id(c.id) + "}"},
  };
  for (const Case& r : duringPlay)
    EXPECT_NE(ErrorOf(Call(*b.client, r.action, r.params)), "") << r.what << " during a game";

  // Red runs out of his 10 s step: the desk's clock, not a field's 30 s.
  clockMs_ += 10'001;
  const JObjectPtr finish = Next(b, "Game.OnFinish");
  ASSERT_TRUE(finish);
  const int winner = static_cast<int>(finish["P"]["winner"]->AsLong());
  // The winner is used as an index below, so a result without a winning side must stop the test
  // here. With sides 0 and 1, the loser is 1 - winner.
  ASSERT_TRUE(winner == 0 || winner == 1);
  // The loser pays the winner exactly the stake: 500 on one side and -500 on the other.
  EXPECT_EQ(finish["P"]["coinChange"][winner][2]->AsLong(), 500);
  EXPECT_EQ(finish["P"]["coinChange"][1 - winner][2]->AsLong(), -500);
  // A stall game moves coins but leaves both scores unchanged.
  for (int side = 0; side < 2; ++side) EXPECT_EQ(finish["P"]["scoreChange"][side]->AsLong(), 0);
  // Takes c's copy of this result; left unread, it would be mistaken for the result of the next
  // game, which is read from the same session.
  ASSERT_TRUE(Next(c, "Game.OnFinish"));

  // Leaving during the next game loses the stake; the one who stays owns the desk.
  const int64_t cSide = start();
  ASSERT_GE(cSide, 0);
  ASSERT_EQ(ErrorOf(Call(*b.client, "Desk.Leave", "{}")), "");
  const JObjectPtr escaped = Next(c, "Game.OnFinish");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped["P"]["winner"]->AsLong(), cSide);
  EXPECT_EQ(escaped["P"]["coinChange"][cSide][2]->AsLong(), 500);
  // Nobody left a desk before b did, so the first such push the master finds is about him.
  const JObjectPtr left = Next(m, "Stall.OnPlayerLeaveDesk");
  ASSERT_TRUE(left);
  EXPECT_EQ(left["P"]["owner"]->AsLong(), c.id);
}

}  // namespace
}  // namespace xq::test
