// Desks and games over the WebSocket port, timed by an injected clock.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/iccs.h"
#include "server/store/database.h"
#include "server/store/schema.h"
#include "tests/server/desk_peer.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

using namespace std::chrono_literals;
using server::Database;
using server::ServerMigrations;
using server::Statement;

// Runs desks and games through real WebSocket clients against a server whose monotonic time is
// clockMs_, so waits and time limits pass by Advance and not by sleeping. A test starts the server
// itself, logs players in as Peers and seats them; StartPair does this up to a running game. Call
// returns the answer to a request, while Next waits for a push and takes it out of the Peer's
// backlog, so each push is consumed once and a later Next finds a later one. Results are checked
// in the pushes and then in the data file.
constexpr int kNormal5 = 2;

// The engine's number for a move in coordinate form; the protocol's "mv" and the stored move lists
// use the same number.
int Move(const char* iccs) {
  return engine::IccsToMove(iccs);
}

// The JSON text of the moves' list.
std::string MoveList(std::initializer_list<const char*> moves) {
  std::vector<int> list;
  for (const char* move : moves) list.push_back(Move(move));
  // Written by the same JSON code as the answers, so lists can be compared as text.
  return JToken::Create(list)->ToString();
}

// An empty string means success. A missing answer gets a text of its own, so it cannot pass for
// one.
std::string Error(const JObjectPtr& answer) {
  return answer ? answer["E"]->OptString("") : "<no answer>";
}

class DeskTest : public ServerFixture {
 protected:
  // The base SetUp does not start a server here; each test calls StartServer, and by then the
  // clock is in place.
  void SetUp() override {
    ServerFixture::SetUp();
    monotonicMs_ = [this] { return clockMs_.load(); };
  }

  // This moves the number the server reads and nothing else; a test then waits with Next for what
  // the server does about it.
  void Advance(int64_t ms) { clockMs_ += ms; }

  std::unique_ptr<Peer> Login(const std::string& udid) {
    auto client = std::make_unique<WsTestClient>(server_->WsPort(), 5s);
    const JObjectPtr login = Online(*client, udid);
    return std::make_unique<Peer>(login, std::move(client));
  }

  // Needs just the id and token kept from the first login, so it also works for a Peer whose
  // client is gone.
  std::unique_ptr<Peer> Relogin(const Peer& peer) {
    auto client = std::make_unique<WsTestClient>(server_->WsPort(), 5s);
    const JObjectPtr login = Reconnect(*client, peer.id, peer.token);
    return std::make_unique<Peer>(login, std::move(client));
  }

  static JObjectPtr Join(Peer& peer, int mode = kNormal5, int index = 0) {
    return peer.Call("Desk.Join", R"({"mode":)" + std::to_string(mode) + R"(,"index":)" +
                                      std::to_string(index) + "}");
  }

  // The result sent along is 0 whatever the position is. The server judges the game itself: in the
  // perpetual check test every move says 0 and the game still ends.
  static JObjectPtr Play(Peer& peer, const char* iccs) {
    return peer.Call("Game.AddMove",
                     R"({"mv":)" + std::to_string(Move(iccs)) + R"(,"result":0,"v":2})");
  }

  // Two players at one desk, both ready; red is the first to sit.
  void StartPair() {
    // The order matters: red sits first and so gets side 0, and each wait for a push makes sure
    // one step has reached the other player before the next is taken. An ASSERT that fails here
    // leaves StartPair, not the calling test.
    red_ = Login("red-device");
    black_ = Login("black-device");
    ASSERT_TRUE(Join(*red_));
    ASSERT_TRUE(Join(*black_));
    ASSERT_TRUE(red_->Next("Desk.OnPlayerJoin"));
    red_->Call("Desk.ChangeReady", R"({"ready":true})");
    ASSERT_TRUE(black_->Next("Desk.OnPlayerChangeReady"));
    black_->Call("Desk.ChangeReady", R"({"ready":true})");
    // Taking both start pushes out of the backlogs means that a later wait for Desk.OnStart finds
    // the next game's.
    redStart_ = red_->Next("Desk.OnStart");
    blackStart_ = black_->Next("Desk.OnStart");
    ASSERT_TRUE(redStart_ && blackStart_);
  }

  // Writes item 10, the coins, over a second connection while the server runs. The next Desk.Join
  // already sees the new amount.
  void SetCoins(int64_t player, int64_t coins) {
    Database db(folder_.path() / "xqserver.db", ServerMigrations());
    db.Prepare("INSERT OR REPLACE INTO items (player_id, item_id, amount) VALUES (?1, 10, ?2)")
        .Bind(1, player)
        .Bind(2, coins)
        .Run();
  }

  // Returns -1 when no row matches, so a missing row differs from a stored 0. The bound value may
  // be any id the statement asks for; several tests pass a record's.
  int64_t Number(const std::string& sql, int64_t player) {
    Database db(folder_.path() / "xqserver.db", ServerMigrations());
    Statement query = db.Prepare(sql);
    query.Bind(1, player);
    return query.Step() ? query.Int(0) : -1;
  }

  // Atomic because the server can read it on its own threads while the test advances it.
  std::atomic<int64_t> clockMs_{1'000'000};
  std::unique_ptr<Peer> red_;
  std::unique_ptr<Peer> black_;
  // Kept for the tests that need the record id or the side from the start push.
  JObjectPtr redStart_;
  JObjectPtr blackStart_;
};

TEST_F(DeskTest, TwoPlayersPlayAGameThatBlackGivesUpAndTheStoreKeepsIt) {
  StartServer();
  red_ = Login("red-device");
  black_ = Login("black-device");
  // 60 is less than the 100 coins the field moves from loser to winner, so the finish must cut
  // black's loss short.
  SetCoins(red_->id, 500);
  SetCoins(black_->id, 60);
  const JObjectPtr first = Join(*red_);
  // State 1 is a desk waiting for its game, 2 a game under way and 3 a desk whose game has ended,
  // as the checks in this file show.
  EXPECT_EQ(first["P"]["state"]->OptInt(0), 1);
  EXPECT_EQ(first["P"]["myPlayer"]["coin"]->OptInt(0), 500);
  EXPECT_TRUE(first["P"]["oppPlayer"]->IsNone());
  const JObjectPtr second = Join(*black_);
  // The defaults differ on purpose, 0 against -1: two missing ids would not compare equal. Other
  // checks likewise take a default that fails, such as true where false is expected.
  EXPECT_EQ(second["P"]["id"]->OptLong(0), first["P"]["id"]->OptLong(-1));
  EXPECT_EQ(second["P"]["oppPlayer"]["id"]->OptLong(0), red_->id);
  const JObjectPtr joined = red_->Next("Desk.OnPlayerJoin");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined["P"]["player"]["id"]->OptLong(0), black_->id);
  EXPECT_FALSE(joined["P"]["player"]["robot"]->OptBool(true));

  red_->Call("Desk.ChangeReady", R"({"ready":true})");
  const JObjectPtr readyPush = black_->Next("Desk.OnPlayerChangeReady");
  ASSERT_TRUE(readyPush);
  EXPECT_TRUE(readyPush["P"]["ready"]->OptBool(false));
  black_->Call("Desk.ChangeReady", R"({"ready":true})");
  const JObjectPtr redStart = red_->Next("Desk.OnStart");
  const JObjectPtr blackStart = black_->Next("Desk.OnStart");
  ASSERT_TRUE(redStart && blackStart);
  EXPECT_EQ(redStart["P"]["side"]->OptInt(-1), 0);
  EXPECT_EQ(blackStart["P"]["side"]->OptInt(-1), 1);
  EXPECT_EQ(redStart["P"]["coin"]->OptInt(0), 500);
  const int64_t record = redStart["P"]["recordID"]->OptLong(0);
  EXPECT_GT(record, 0);
  EXPECT_EQ(blackStart["P"]["recordID"]->OptLong(0), record);

  Advance(3400);
  const JObjectPtr moved = Play(*red_, "h2e2");
  EXPECT_EQ(Error(moved), "");
  EXPECT_EQ(moved["P"]["timeUsed"]->OptInt(-1), 4);  // 3.4 s counts as 4
  const JObjectPtr seen = black_->Next("Game.OnAddMove");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen["P"]["mv"]->OptInt(0), Move("h2e2"));
  EXPECT_EQ(seen["P"]["timeUsed"]->OptInt(-1), 4);
  Advance(1000);
  // A full second stays 1, so the rounding goes up just for a part of a second. The count starts
  // at red's move and not at the start of the game.
  EXPECT_EQ(Play(*black_, "h9g7")["P"]["timeUsed"]->OptInt(-1), 1);
  ASSERT_TRUE(red_->Next("Game.OnAddMove"));

  EXPECT_EQ(Error(black_->Call("Game.GiveUp")), "");
  // Raw pointers, because a list of unique_ptr would have to copy them.
  for (Peer* peer : {red_.get(), black_.get()}) {
    const JObjectPtr finish = peer->Next("Game.OnFinish");
    ASSERT_TRUE(finish);
    // Result 4 with winner 0: the winner is given as a side, and red holds side 0.
    EXPECT_EQ(finish["P"]["result"]->ToString(), "4");
    EXPECT_EQ(finish["P"]["winner"]->ToString(), "0");
    // Red gains 20 while black, who has no score yet, loses none. In coinChange below, each side
    // lists the coins after, before and the change: 500 + 100 = 600 for red, 60 - 60 = 0 for
    // black.
    EXPECT_EQ(finish["P"]["scoreChange"]->ToString(), "[20,0]");
    // The loser cannot lose more than he holds; the winner gains the field's reward.
    EXPECT_EQ(finish["P"]["coinChange"]->ToString(), "[[600,500,100],[0,60,-60]]");
  }
  // The file is read with no further wait, so the server must have stored the finish before it
  // sends the push.
  EXPECT_EQ(Number("SELECT amount FROM items WHERE item_id = 10 AND player_id = ?1", red_->id),
            600);
  EXPECT_EQ(Number("SELECT amount FROM items WHERE item_id = 10 AND player_id = ?1", black_->id),
            0);
  EXPECT_EQ(Number("SELECT n_score FROM players WHERE id = ?1", red_->id), 20);
  EXPECT_EQ(Number("SELECT wins FROM game_counts WHERE player_id = ?1", red_->id), 1);
  EXPECT_EQ(Number("SELECT losses FROM game_counts WHERE player_id = ?1", black_->id), 1);
  EXPECT_EQ(Number("SELECT result FROM game_records WHERE id = ?1", record), 4);
  EXPECT_EQ(Number("SELECT COUNT(*) FROM desk_history WHERE record_id = ?1", record), 1);
  {
    Database db(folder_.path() / "xqserver.db", ServerMigrations());
    Statement moves = db.Prepare("SELECT moves FROM game_records WHERE id = ?1");
    moves.Bind(1, record);
    ASSERT_TRUE(moves.Step());
    EXPECT_EQ(moves.Text(0), MoveList({"h2e2", "h9g7"}));
  }

  // The desk waits again, both not ready; the next game swaps the sides.
  const JObjectPtr after = red_->Call("Desk.Resume");
  EXPECT_EQ(after["P"]["state"]->OptInt(0), 3);
  EXPECT_EQ(after["P"]["winner"]->OptInt(-1), 0);
  EXPECT_EQ(after["P"]["myPlayer"]["side"]->OptInt(-1), 0);  // the finished game's sides
  EXPECT_FALSE(after["P"]["myPlayer"]["ready"]->OptBool(true));
  EXPECT_EQ(after["P"]["myPlayer"]["coin"]->OptInt(0), 600);
  red_->Call("Desk.ChangeReady", R"({"ready":true})");
  black_->Call("Desk.ChangeReady", R"({"ready":true})");
  const JObjectPtr again = red_->Next("Desk.OnStart");
  ASSERT_TRUE(again);
  // red_ and black_ name the players of the first game; from here on red_ plays side 1.
  EXPECT_EQ(again["P"]["side"]->OptInt(-1), 1);
  EXPECT_GT(again["P"]["recordID"]->OptLong(0), record);
}

TEST_F(DeskTest, AFinishedGamesRecordIsViewedWithItsPlayersAndCollectedOnce) {
  StartServer();
  StartPair();
  const int64_t record = redStart_["P"]["recordID"]->OptLong(0);
  const std::string id = R"({"id":)" + std::to_string(record) + "}";
  // Not before the game is over.
  EXPECT_NE(Error(red_->Call("Record.ViewRecord", id)), "");
  EXPECT_NE(Error(red_->Call("Record.Collect", id)), "");
  ASSERT_EQ(Error(Play(*red_, "h2e2")), "");
  ASSERT_TRUE(black_->Next("Game.OnAddMove"));
  ASSERT_EQ(Error(black_->Call("Game.GiveUp")), "");
  // Once this push has come the record is closed, and viewing and collecting are allowed.
  ASSERT_TRUE(red_->Next("Game.OnFinish"));

  const JObjectPtr view =
      red_->Call("Record.ViewRecord", R"({"id":)" + std::to_string(record) + R"(,"full":true})");
  ASSERT_EQ(Error(view), "");
  EXPECT_EQ(view["P"]["moveList"]->ToString(), MoveList({"h2e2"}));
  EXPECT_EQ(view["P"]["result"]->OptInt(0), 4);
  EXPECT_EQ(view["P"]["winner"]->OptInt(-1), 0);
  EXPECT_FALSE(view["P"]["collect"]->OptBool(true));
  EXPECT_EQ(view["P"]["players"][0]["id"]->OptLong(0), red_->id);
  EXPECT_EQ(view["P"]["players"][1]["id"]->OptLong(0), black_->id);

  EXPECT_EQ(Error(red_->Call("Record.Collect", id)), "");
  // The second collect is refused and adds no row, as the count of 1 below confirms.
  EXPECT_NE(Error(red_->Call("Record.Collect", id)), "");
  EXPECT_TRUE(red_->Call("Record.ViewRecord", id)["P"]["collect"]->OptBool(false));
  // Each player collects for himself.
  EXPECT_FALSE(black_->Call("Record.ViewRecord", id)["P"]["collect"]->OptBool(true));
  EXPECT_EQ(Number("SELECT COUNT(*) FROM record_collects WHERE player_id = ?1", red_->id), 1);
  EXPECT_NE(Error(red_->Call("Record.ViewRecord", R"({"id":999999})")), "");
}

TEST_F(DeskTest, AStoredScoreLossIsGivenBackOncePerGameAndThriceADay) {
  StartServer();
  StartPair();
  {
    // Black needs a score to lose from; at 0 the finish would take nothing and there would be
    // nothing to give back.
    Database db(folder_.path() / "xqserver.db", ServerMigrations());
    db.Prepare("UPDATE players SET n_score = 1000 WHERE id = ?1").Bind(1, black_->id).Run();
  }
  // Nothing to give back before a game ended.
  EXPECT_NE(Error(black_->Call("Desk.AddScoreByAd", R"({"score":-20,"mode":2})")), "");
  for (int game = 1; game <= 4; ++game) {
    SCOPED_TRACE(game);
    // StartPair has already started the first game; the later ones need both players ready again.
    if (game > 1) {
      red_->Call("Desk.ChangeReady", R"({"ready":true})");
      black_->Call("Desk.ChangeReady", R"({"ready":true})");
      ASSERT_TRUE(red_->Next("Desk.OnStart"));
      ASSERT_TRUE(black_->Next("Desk.OnStart"));
    }
    ASSERT_EQ(Error(black_->Call("Game.GiveUp")), "");
    ASSERT_TRUE(black_->Next("Game.OnFinish"));
    ASSERT_TRUE(red_->Next("Game.OnFinish"));
    // The winner lost nothing; the sent score is not what is given back.
    EXPECT_NE(Error(red_->Call("Desk.AddScoreByAd", R"({"score":-500,"mode":2})")), "");
    // The request claims 500, but the server goes by the loss it stored: 980 + 20 = 1000.
    const JObjectPtr restored = black_->Call("Desk.AddScoreByAd", R"({"score":-500,"mode":2})");
    if (game == 4) {
      EXPECT_NE(Error(restored), "");
      // The fourth loss stays: 1000 - 20 = 980, with the day's three restorations used up.
      EXPECT_EQ(Number("SELECT n_score FROM players WHERE id = ?1", black_->id), 980);
      continue;
    }
    ASSERT_EQ(Error(restored), "");
    // Each round begins and ends at 1000, so the rounds do not build on one another.
    EXPECT_EQ(restored["P"]["nScore"]->OptLong(0), 1000);
    EXPECT_EQ(restored["P"]["times"]->OptInt(0), game);
    // The same game gives its loss back once.
    EXPECT_NE(Error(black_->Call("Desk.AddScoreByAd", R"({"score":-20,"mode":2})")), "");
  }
  // A fresh login reports the day's count, so it is kept beyond the connection that used it.
  const auto again = Relogin(*black_);
  EXPECT_EQ(again->loginResult["today"]["OnlineGameOver"]["adTimes"]->OptInt(0), 3);
}

TEST_F(DeskTest, AFieldChangeIsTakenOnlyWhenItAdmitsTheCoins) {
  StartServer();
  red_ = Login("red-device");
  SetCoins(red_->id, 500);
  EXPECT_NE(Error(red_->Call("Desk.ChangeDeskCoin", R"({"index":0})")), "");  // not seated
  ASSERT_TRUE(Join(*red_));
  EXPECT_EQ(Error(red_->Call("Desk.ChangeDeskCoin", R"({"index":0})")), "");
  EXPECT_NE(Error(red_->Call("Desk.ChangeDeskCoin", R"({"index":2})")), "");
  // 99 names no field at all, whereas index 2 is refused although the request is well formed.
  EXPECT_NE(Error(red_->Call("Desk.ChangeDeskCoin", R"({"index":99})")), "");
}

TEST_F(DeskTest, TwoPlayersJoiningAtOnceMeetAtOneDesk) {
  StartServer();
  red_ = Login("red-device");
  black_ = Login("black-device");
  // launch::async runs each join on its own thread. Each thread uses its own Peer, so the race is
  // on the server and not in the test's objects.
  auto first = std::async(std::launch::async, [&] { return Join(*red_); });
  auto second = std::async(std::launch::async, [&] { return Join(*black_); });
  const JObjectPtr a = first.get();
  const JObjectPtr b = second.get();
  EXPECT_EQ(a["P"]["id"]->OptLong(0), b["P"]["id"]->OptLong(-1));
}

TEST_F(DeskTest, MovesOutOfPlaceOrIllegalAreRefusedAndChangeNothing) {
  StartServer();
  red_ = Login("red-device");
  black_ = Login("black-device");
  Join(*red_);
  EXPECT_NE(Error(Play(*red_, "h2e2")), "");  // before the start
  Join(*black_);
  red_->Call("Desk.ChangeReady", R"({"ready":true})");
  black_->Call("Desk.ChangeReady", R"({"ready":true})");
  ASSERT_TRUE(red_->Next("Desk.OnStart"));
  struct Case {
    Peer* peer;
    std::string params;
    std::string error;
  };
  // In order: a move legal for black but out of turn; red's cannon jumping the one on h7 to an
  // empty point; red moving a black piece; then values out of range, of the wrong type or missing.
  // In the last case the bad result is reported before the move is judged.
  const Case cases[] = {
      {black_.get(), R"({"mv":)" + std::to_string(Move("h7e7")) + "}", "还没轮到你走棋"},
      {red_.get(), R"({"mv":)" + std::to_string(Move("h2h8")) + "}", "着法不合法"},
      {red_.get(), R"({"mv":)" + std::to_string(Move("h7e7")) + "}", "着法不合法"},
      {red_.get(), R"({"mv":0})", "参数错误: mv"},
      {red_.get(), R"({"mv":70000})", "参数错误: mv"},
      {red_.get(), R"({"mv":"h2e2"})", "参数错误: mv"},
      {red_.get(), R"({})", "参数错误: mv"},
      {red_.get(), R"({"mv":5,"result":"x"})", "参数错误: result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(Error(c.peer->Call("Game.AddMove", c.params)), c.error);
  }
  EXPECT_EQ(Error(red_->Call("Game.ConfirmDraw", R"({"agree":true})")), "没有待回应的请求");
  EXPECT_EQ(Error(red_->Call("Desk.SendChatPreset", R"({"id":14})")), "参数错误: id");
  EXPECT_EQ(Error(red_->Call("Desk.Join", R"({"mode":5,"index":0})")), "参数错误: mode");
  // After all the refusals the game is still running with no moves, and it is still red's turn, as
  // the accepted h2e2 below shows.
  const JObjectPtr desk = red_->Call("Desk.Resume");
  EXPECT_EQ(desk["P"]["moveList"]->ToString(), "[]");
  EXPECT_EQ(desk["P"]["state"]->OptInt(0), 2);
  EXPECT_FALSE(black_->Got("Game.OnAddMove"));
  EXPECT_EQ(Error(Play(*red_, "h2e2")), "");
  EXPECT_TRUE(black_->Next("Game.OnAddMove"));
}

TEST_F(DeskTest, CoinsOutsideTheFieldAreRefused) {
  StartServer();
  red_ = Login("red-device");
  SetCoins(red_->id, 50);
  EXPECT_EQ(Error(Join(*red_, kNormal5, 1)), "金币不符合该场次要求");  // field 1 wants 10000
  EXPECT_EQ(Error(Join(*red_, 1, 0)), "金币不符合该场次要求");         // a ranked game 200
  // An index past the last field is a bad parameter, reported as such and not as a lack of coins.
  EXPECT_EQ(Error(Join(*red_, kNormal5, 3)), "参数错误: index");
  // 50 coins are enough for field 0, and the refused joins have left him free to sit down.
  EXPECT_EQ(Error(Join(*red_, kNormal5, 0)), "");
}

TEST_F(DeskTest, PlayerCountsTakeEveryModeAndLeaveRobotsOut) {
  StartServer();
  red_ = Login("red-device");
  black_ = Login("black-device");
  // One entry for each mode, zeros included.
  EXPECT_EQ(red_->Call("Desk.GetPlayerCount", "{}")["P"]->ToString(),
            R"({"1":0,"2":0,"3":0,"4":0})");
  ASSERT_TRUE(Join(*red_));
  // Another mode, so the two do not meet; players still waiting for an opponent are counted.
  ASSERT_TRUE(Join(*black_, 3));
  EXPECT_EQ(black_->Call("Desk.GetPlayerCount", "{}")["P"]->ToString(),
            R"({"1":0,"2":1,"3":1,"4":0})");
  // The friend badge counts nothing until the friend features do.
  EXPECT_EQ(red_->Call("Friend.RedPoint", R"({"friend":0,"chat":0})")["P"]->ToString(),
            R"({"friend":0,"request":0,"chat":0})");
}

TEST_F(DeskTest, WatchersListEnterAndLeaveRunningDesks) {
  StartServer();
  auto waiting = Login("waiting-device");
  // Mode 3 keeps this player apart from StartPair, which would otherwise seat red at his desk.
  const JObjectPtr waitingDesk = Join(*waiting, 3);
  ASSERT_TRUE(waitingDesk);
  StartPair();
  auto watcher = Login("watcher-device");
  const JObjectPtr list = watcher->Call("Desk.GetList", "{}");
  ASSERT_EQ(list["P"]->AsArray()->Count(), 1);  // the waiting desk is not running
  const JTokenPtr entry = list["P"][0];
  EXPECT_EQ(entry["mode"]->AsInt(), kNormal5);
  EXPECT_EQ(entry["players"]->AsArray()->Count(), 2);
  EXPECT_EQ(watcher->Call("Desk.GetList", R"({"mode":3})")["P"]->AsArray()->Count(), 0);
  EXPECT_EQ(Error(watcher->Call("Desk.GetList", R"({"mode":"x"})")), "参数错误: mode");

  const int64_t deskId = entry["id"]->AsLong();
  const std::string notRunning =
      R"({"deskid":)" + std::to_string(waitingDesk["P"]["id"]->OptLong(-1)) + "}";
  // The desk exists but its game has not begun, so it cannot be watched.
  EXPECT_NE(Error(watcher->Call("Desk.EnterWatch", notRunning)), "");
  const JObjectPtr seen =
      watcher->Call("Desk.EnterWatch", R"({"deskid":)" + std::to_string(deskId) + "}");
  EXPECT_EQ(Error(seen), "");
  EXPECT_EQ(seen["P"]["watcher"]->AsInt(), 1);
  const JObjectPtr entered = red_->Next("Desk.OnWatcherEnter");
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered["P"]["count"]->AsInt(), 1);
  EXPECT_EQ(entered["P"]["watcher"]->AsLong(), watcher->id);
  // Both players are told of a watcher, not just the one who sat first.
  ASSERT_TRUE(black_->Next("Desk.OnWatcherEnter"));

  EXPECT_EQ(Error(watcher->Call("Desk.LeaveWatch", "{}")), "");
  const JObjectPtr left = red_->Next("Desk.OnWatcherLeave");
  ASSERT_TRUE(left);
  EXPECT_EQ(left["P"]["count"]->AsInt(), 0);

  // A watcher whose link drops leaves too.
  watcher->Call("Desk.EnterWatch", R"({"deskid":)" + std::to_string(deskId) + "}");
  // Takes the second enter push before the link is cut. The first leave push was consumed above,
  // so the one awaited below must come from the drop.
  ASSERT_TRUE(red_->Next("Desk.OnWatcherEnter"));
  // Destroys the Peer and its client, which closes the link without a Desk.LeaveWatch.
  watcher.reset();
  EXPECT_TRUE(red_->Next("Desk.OnWatcherLeave"));
}

TEST_F(DeskTest, ADeskChangeLeavesForAnotherDeskOfTheFieldOutsideAGame) {
  StartServer();
  red_ = Login("red-device");
  black_ = Login("black-device");
  const JObjectPtr first = Join(*red_);
  ASSERT_TRUE(Join(*black_));
  const int64_t firstId = first["P"]["id"]->AsLong();
  // Lowered after he sat down, so the seat stands while field 1 is out of reach.
  SetCoins(red_->id, 50);
  EXPECT_EQ(Error(red_->Call("Desk.ChangeDesk", R"({"index":1})")), "金币不符合该场次要求");
  // The check comes before he leaves his seat: a refused change keeps him at the old desk.
  EXPECT_EQ(red_->Call("Desk.Resume", "{}")["P"]["id"]->AsLong(), firstId);
  EXPECT_FALSE(black_->Got("Desk.OnPlayerLeave"));

  const JObjectPtr moved = red_->Call("Desk.ChangeDesk", R"({"index":0})");
  EXPECT_EQ(Error(moved), "");
  // The desk he left has a free seat in the same field, yet he must not be put back there.
  EXPECT_NE(moved["P"]["id"]->AsLong(), firstId);
  EXPECT_TRUE(black_->Next("Desk.OnPlayerLeave"));
  EXPECT_EQ(Error(Login("lone-device")->Call("Desk.ChangeDesk", R"({"index":0})")), "你不在牌桌上");
}

TEST_F(DeskTest, NoDeskChangeDuringAGame) {
  StartServer();
  StartPair();
  EXPECT_EQ(Error(red_->Call("Desk.ChangeDesk", R"({"index":0})")), "对局进行中");
  EXPECT_FALSE(black_->Got("Desk.OnPlayerLeave"));
}

TEST_F(DeskTest, AStepPastItsLimitLosesOnTime) {
  StartServer();
  StartPair();
  // Red's own two seconds do not count against black, whose step begins with red's move.
  Advance(2000);
  Play(*red_, "h2e2");
  Advance(30'000);  // black's step limit on Normal5 is 30 s: not past it yet
  Advance(1);
  for (Peer* peer : {red_.get(), black_.get()}) {
    const JObjectPtr finish = peer->Next("Game.OnFinish");
    ASSERT_TRUE(finish);
    // Result 3 is the loss on time.
    EXPECT_EQ(finish["P"]["result"]->OptInt(0), 3);
    EXPECT_EQ(finish["P"]["winner"]->OptInt(-1), 0);
  }
  EXPECT_NE(Error(Play(*black_, "h9g7")), "");
}

TEST_F(DeskTest, APerpetualCheckLosesForTheCheckerAndTheStoreSaysSo) {
  StartServer();
  StartPair();
  // Red's knight comes round to check the king to and fro; the third time over ends it.
  const char* line[] = {"h0g2", "a9a8", "g3g4", "a8a9", "g2f4", "i9i8", "f4d5", "i8i9", "d5f6",
                        "a9a8", "f6g8", "e9e8", "g8f6", "e8e9", "f6g8", "e9e8", "g8f6", "e8e9"};
  // Even plies are red's. After ply 9 the knight stands on f6 and the king on e9; from then on
  // f6g8 and g8f6 both give check, and the king answers e9e8 and e8e9. The same position returns
  // after plies 13 and 17, its third occurrence, which ends the game.
  for (size_t ply = 0; ply < std::size(line); ++ply) {
    SCOPED_TRACE(line[ply]);
    Peer& mover = ply % 2 == 0 ? *red_ : *black_;
    Peer& other = ply % 2 == 0 ? *black_ : *red_;
    // The move that ends the game is accepted like the others; the verdict follows as a push.
    ASSERT_EQ(Error(Play(mover, line[ply])), "");
    ASSERT_TRUE(other.Next("Game.OnAddMove"));
  }
  for (Peer* peer : {red_.get(), black_.get()}) {
    const JObjectPtr finish = peer->Next("Game.OnFinish");
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish["P"]["result"]->OptInt(0), 4);
    // Side 1 wins: red gave all the checks and so loses, although black made the last move.
    EXPECT_EQ(finish["P"]["winner"]->OptInt(-1), 1);
  }
  const int64_t record = redStart_["P"]["recordID"]->OptLong(0);
  EXPECT_EQ(Number("SELECT winner FROM game_records WHERE id = ?1", record), 1);
  EXPECT_EQ(Number("SELECT losses FROM game_counts WHERE player_id = ?1", red_->id), 1);
  EXPECT_NE(Error(Play(*red_, "g8f6")), "");
}

TEST_F(DeskTest, DrawAndTakeBackOffers) {
  StartServer();
  StartPair();
  Play(*red_, "h2e2");
  Play(*black_, "h9g7");
  // Nothing has been asked yet, so there is nothing to confirm.
  EXPECT_EQ(Error(black_->Call("Game.ConfirmUndo", R"({"agree":true})")), "没有待回应的请求");

  red_->Call("Game.RequestUndo");
  ASSERT_TRUE(black_->Next("Game.OnRequestUndo"));
  // The player who asked cannot agree to his own request; the answer must come from the opponent,
  // and the request stays open for him.
  EXPECT_EQ(Error(red_->Call("Game.ConfirmUndo", R"({"agree":true})")), "没有待回应的请求");
  black_->Call("Game.ConfirmUndo", R"({"agree":true})");
  for (Peer* peer : {red_.get(), black_.get()}) {
    const JObjectPtr undo = peer->Next("Game.OnUndo");
    ASSERT_TRUE(undo);
    // The side is that of the player who asked.
    EXPECT_EQ(undo["P"]["side"]->OptInt(-1), 0);
  }
  // Black had already replied, so taking back red's move removes both plies and red is to move
  // again.
  EXPECT_EQ(red_->Call("Desk.Resume")["P"]["moveList"]->ToString(), "[]");
  EXPECT_EQ(Error(Play(*red_, "b2e2")), "");

  black_->Call("Game.RequestDraw");
  ASSERT_TRUE(red_->Next("Game.OnRequestDraw"));
  red_->Call("Game.ConfirmDraw", R"({"agree":false})");
  ASSERT_TRUE(black_->Next("Game.OnRejectDraw"));
  // A rejected offer is closed, and a new one may follow without a move in between.
  black_->Call("Game.RequestDraw");
  ASSERT_TRUE(red_->Next("Game.OnRequestDraw"));
  red_->Call("Game.ConfirmDraw", R"({"agree":true})");
  const JObjectPtr finish = black_->Next("Game.OnFinish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish["P"]["result"]->OptInt(0), 2);
  // -1 means no winner, so the default is 0 here.
  EXPECT_EQ(finish["P"]["winner"]->OptInt(0), -1);
  EXPECT_EQ(finish["P"]["scoreChange"]->ToString(), "[0,0]");
  EXPECT_EQ(Number("SELECT draws FROM game_counts WHERE player_id = ?1", red_->id), 1);
}

TEST_F(DeskTest, ARobotSitsAfterTheWaitAndPlaysThroughTheClientOrItself) {
  StartServer();
  red_ = Login("red-device");
  Join(*red_);
  // Ten seconds alone at the desk bring the robot, which sits down ready; red's own ready is then
  // enough to start.
  Advance(10'000);
  const JObjectPtr joined = red_->Next("Desk.OnPlayerJoin");
  ASSERT_TRUE(joined);
  EXPECT_TRUE(joined["P"]["player"]["robot"]->OptBool(false));
  EXPECT_TRUE(joined["P"]["player"]["ready"]->OptBool(false));
  red_->Call("Desk.ChangeReady", R"({"ready":true})");
  const JObjectPtr start = red_->Next("Desk.OnStart");
  ASSERT_TRUE(start);
  EXPECT_EQ(start["P"]["side"]->OptInt(-1), 0);

  // A legal answer is played as given.
  Play(*red_, "h2e2");
  // Here the server sends the request and the client answers.
  JObjectPtr ask = red_->Next("Game.RequestAIMove");
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask["T"]->OptString(""), "Req");
  EXPECT_EQ(ask["P"]->ToString(), R"({"side":1,"depth":2})");
  const int reply = Move("h9g7");
  // Written by hand because Peer::Call sends requests. The ID is copied from the server's frame to
  // tie the answer to it.
  red_->Send(R"({"T":"Resp","ID":)" + ask["ID"]->ToString() + R"(,"P":{"mv":)" +
             std::to_string(reply) + R"(,"result":0}})");
  const JObjectPtr played = red_->Next("Game.OnAddMove");
  ASSERT_TRUE(played);
  EXPECT_EQ(played["P"]["mv"]->OptInt(0), reply);

  // An illegal answer or an error: the server searches the move itself.
  for (const char* move : {"b2d2", "h0g2"}) {
    // For b2d2 the client answers with move 1, which is not legal, and for h0g2 with an error.
    // Both times a move must still come.
    Play(*red_, move);
    ask = red_->Next("Game.RequestAIMove");
    ASSERT_TRUE(ask);
    red_->Send(R"({"T":"Resp","ID":)" + ask["ID"]->ToString() +
               (move[0] == 'b' ? R"(,"P":{"mv":1,"result":0}})" : R"(,"E":"no move"})"));
    ASSERT_TRUE(red_->Next("Game.OnAddMove"));
  }

  // No answer: the server moves before the robot's step runs out.
  Play(*red_, "i0i1");
  ASSERT_TRUE(red_->Next("Game.RequestAIMove"));
  // One second short of the 30-second step limit: the robot has to move by now so as not to lose
  // on time.
  Advance(29'000);
  ASSERT_TRUE(red_->Next("Game.OnAddMove"));

  red_->Call("Game.RequestDraw");
  // The robot turns down draws and take-backs by itself; nobody else is there to answer.
  EXPECT_TRUE(red_->Next("Game.OnRejectDraw"));
  red_->Call("Game.RequestUndo");
  EXPECT_TRUE(red_->Next("Game.OnRejectUndo"));
  red_->Call("Game.GiveUp");
  const JObjectPtr finish = red_->Next("Game.OnFinish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish["P"]["winner"]->OptInt(-1), 1);
}

TEST_F(DeskTest, ARobotDoesNotWaitForAClientThatDropped) {
  StartServer();
  red_ = Login("red-device");
  Join(*red_);
  Advance(10'000);
  ASSERT_TRUE(red_->Next("Desk.OnPlayerJoin"));
  red_->Call("Desk.ChangeReady", R"({"ready":true})");
  ASSERT_TRUE(red_->Next("Desk.OnStart"));
  Play(*red_, "h2e2");
  ASSERT_TRUE(red_->Next("Game.RequestAIMove"));
  const Peer dropped = std::move(*red_);
  red_->Drop();
  red_ = Relogin(dropped);
  const JObjectPtr desk = red_->loginResult["desk"]->GetObject();
  ASSERT_TRUE(desk);
  EXPECT_TRUE(desk["oppPlayer"]["robot"]->OptBool(false));
  // The robot moved on its own once the link was gone, or asks the new link at once.
  if (desk["moveList"]->Count() == 1) {
    const JObjectPtr ask = red_->Next("Game.RequestAIMove");
    ASSERT_TRUE(ask);
    red_->Send(R"({"T":"Resp","ID":)" + ask["ID"]->ToString() + R"(,"E":"busy"})");
    ASSERT_TRUE(red_->Next("Game.OnAddMove"));
  }
  // Red's move and the robot's reply, whichever of the two ways it came.
  EXPECT_EQ(red_->Call("Desk.Resume")["P"]["moveList"]->Count(), 2);
}

TEST_F(DeskTest, ADroppedPlayerKeepsHisSeatAndResumes) {
  StartServer();
  StartPair();
  Play(*red_, "h2e2");
  ASSERT_TRUE(black_->Next("Game.OnAddMove"));
  red_->Drop();
  // During a game a lost link is announced as a disconnect and the seat is kept; before a game it
  // counts as leaving.
  ASSERT_TRUE(black_->Next("Desk.OnPlayerDisconnect"));
  // The clock runs on while red is away. It is black's step, so these 2500 ms are his.
  Advance(2500);
  // Set aside for its id and token, which the login below and the last query still use.
  const Peer dropped = std::move(*red_);
  red_ = Relogin(dropped);
  const JObjectPtr desk = red_->loginResult["desk"]->GetObject();
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk["state"]->OptInt(0), 2);
  EXPECT_EQ(desk["moveList"]->ToString(), MoveList({"h2e2"}));
  ASSERT_TRUE(black_->Next("Desk.OnPlayerConnect"));
  const JObjectPtr resumed = black_->Call("Desk.Resume");
  // Milliseconds here, while the timeUsed in a move's answer is in whole seconds.
  EXPECT_EQ(resumed["P"]["myPlayer"]["stepUsed"]->OptInt(0), 2500);
  EXPECT_EQ(resumed["P"]["oppPlayer"]["timeUsed"]->OptInt(-1), 0);
  EXPECT_TRUE(resumed["P"]["oppPlayer"]["online"]->OptBool(false));

  // Play goes on; leaving mid-game loses it as an escape.
  EXPECT_EQ(Error(Play(*black_, "h9g7")), "");
  ASSERT_TRUE(red_->Next("Game.OnAddMove"));
  red_->Call("Desk.Leave");
  const JObjectPtr finish = black_->Next("Game.OnFinish");
  ASSERT_TRUE(finish);
  // Result 5 is the escape, counted in its own column of game_counts.
  EXPECT_EQ(finish["P"]["result"]->OptInt(0), 5);
  EXPECT_EQ(finish["P"]["winner"]->OptInt(-1), 1);
  EXPECT_TRUE(black_->Next("Desk.OnPlayerLeave"));
  EXPECT_EQ(Number("SELECT escapes FROM game_counts WHERE player_id = ?1", dropped.id), 1);
}

TEST_F(DeskTest, ASeatIsFreedByALeaveOrADropBeforeTheGameAndByTheReadyTimeOut) {
  StartServer();
  red_ = Login("red-device");
  black_ = Login("black-device");
  Join(*red_);
  Join(*black_);
  black_->Call("Desk.Leave");
  ASSERT_TRUE(red_->Next("Desk.OnPlayerLeave"));
  EXPECT_TRUE(red_->Call("Desk.Resume")["P"]["oppPlayer"]->IsNone());
  // Without a seat there is no desk to resume.
  EXPECT_NE(Error(black_->Call("Desk.Resume")), "");

  Join(*black_);
  ASSERT_TRUE(red_->Next("Desk.OnPlayerJoin"));
  black_->Drop();
  // The push for the earlier Desk.Leave was consumed above, so this one comes from the drop.
  ASSERT_TRUE(red_->Next("Desk.OnPlayerLeave"));

  auto third = Login("third-device");
  Join(*third);
  ASSERT_TRUE(red_->Next("Desk.OnPlayerJoin"));
  third->Call("Desk.SendChatPreset", R"({"id":3})");
  // The sender gets his own chat message too, with his id as uid.
  for (Peer* peer : {red_.get(), third.get()}) {
    const JObjectPtr chat = peer->Next("Desk.OnChatMsgPreset");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat["P"]["id"]->OptInt(-1), 3);
    EXPECT_EQ(chat["P"]["uid"]->OptLong(0), third->id);
  }
  // Third is ready and red is not, so when the countdown ends it is red who loses his seat, and
  // third is told that he left.
  third->Call("Desk.ChangeReady", R"({"ready":true})");
  Advance(20'000);  // the packaged ready countdown
  ASSERT_TRUE(red_->Next("Desk.OnKickout"));
  ASSERT_TRUE(third->Next("Desk.OnPlayerLeave"));
  EXPECT_NE(Error(red_->Call("Desk.Resume")), "");
}

}  // namespace
}  // namespace xq::test
