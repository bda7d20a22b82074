// Two headless client programs at one desk of the stand-in game server: they join from their
// scripts, ready, red moves by taps, black gives up, and the store keeps the game.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/json/jobject.h"
#include "server/game_server.h"
#include "server/net/services.h"
#include "tests/app/program_run.h"
#include "tests/support/files/file_text.h"
#include "tests/support/relay/tcp_relay.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using test::ShellQuote;

constexpr const char* kTable =
    "Canvas/GameArea/SafeArea/ModMenu/Group/GameBoard(Clone)/CChessWithOnline";
constexpr const char* kResult =
    "Canvas/GameArea/SafeArea/ModMenu/Group/OnlineGameOverDialog(Clone)/content";

// One value of the store, read after the server has stopped.
std::string Query(const fs::path& store, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        if (!out.empty()) out += "|";
        const unsigned char* text = sqlite3_column_text(st, 0);
        out += text ? reinterpret_cast<const char*>(text) : "null";
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

constexpr const char* kClockLabels[] = {
    "Canvas/GameArea/SafeArea/ModMenu/Group/GameBoard(Clone)/playerInfoItemBottom/Face/timerNode/"
    "totalTimeRemain",
    "Canvas/GameArea/SafeArea/ModMenu/Group/GameBoard(Clone)/playerInfoItemTop/Face/timerNode/"
    "totalTimeRemain"};

// Both seats' clocks dumped, the server's desk asked for, both dumped again: the server read its
// clocks between the two dumps.
std::string ClocksBetweenServerReadings() {
  std::string dumps;
  for (const char* label : kClockLabels) dumps += std::string("dump ") + label + "\n";
  return dumps + "send-request Desk.Resume\n" + "wait-log \"script request Desk.Resume: ok\" 30\n" +
         dumps;
}

// The opponent's seat shows a chat preset: the other player's sign that it may go on.
constexpr const char* kChatBubble =
    "Canvas/GameArea/SafeArea/ModMenu/Group/GameBoard(Clone)/playerInfoItemTop/chatMsgNode";
constexpr const char* kOfflineMark =
    "Canvas/GameArea/SafeArea/ModMenu/Group/GameBoard(Clone)/playerInfoItemTop/Face/offlineNode";

// The seconds each dumped clock shows left, in dump order.
std::vector<int> ShownSecondsLeft(const std::string& dumps) {
  std::vector<int> shown;
  const std::regex clock(R"re(totalTimeRemain \[Text "[^"0-9]*([0-9]+):([0-9]+)")re");
  for (auto it = std::sregex_iterator(dumps.begin(), dumps.end(), clock);
       it != std::sregex_iterator(); ++it)
    shown.push_back(std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]));
  return shown;
}

// Each seat's clock, bottom (this player) then top, within a second of the server's reading:
// at most a second more used before it, at most a second less after it.
void ExpectClocksNearTheServers(const std::string& dumps, const std::string& log) {
  const std::vector<int> left = ShownSecondsLeft(dumps);
  ASSERT_EQ(left.size(), 4u) << dumps;
  const std::string answered = "script request Desk.Resume: ok ";
  const size_t at = log.find(answered);
  ASSERT_NE(at, std::string::npos) << log;
  const size_t from = at + answered.size();
  const JObjectPtr desk = JObject::Parse(log.substr(from, log.find('\n', from) - from));
  ASSERT_TRUE(desk) << log.substr(from, 400);
  constexpr int kNormal5Seconds = 300;
  const char* seats[] = {"myPlayer", "oppPlayer"};
  for (int seat = 0; seat < 2; ++seat) {
    SCOPED_TRACE(seats[seat]);
    const JTokenPtr player = desk[seats[seat]];
    const double serverLeft =
        kNormal5Seconds - player["timeUsed"]->AsLong() - player["stepUsed"]->AsLong() / 1000.0;
    EXPECT_GE(left[seat], serverLeft - 1);
    EXPECT_LE(left[2 + seat], serverLeft + 1);
  }
}

class OnlineGameEndToEnd : public test::ProgramRunTest {
 protected:
  // `handlers`: changes to the server's handlers before it starts.
  void StartServer(std::chrono::milliseconds robotWait,
                   const std::function<void(server::Services&)>& handlers = {}) {
    server::ServerOptions options;
    options.dataFolder = temp.path() / "server";
    options.wsPort = 0;
    options.httpPort = 0;
    options.settings.robotWait = robotWait;
    server = std::make_unique<server::GameServer>(options);
    if (handlers) handlers(server->Services());
    server->Start();
  }
};

// Holds the server's answers to the flash-sale ask after a win until the test lets them go:
// the result dialog's buttons must take clicks while the ask is open. The link sends one
// request at a time, so what a click sends goes out once the ask is answered.
class HeldSaleAsks {
 public:
  void Install(server::Services& services) {
    server::HandlerTable& sales = services.Service("FlashSales");
    // The handlers may outlive this object when a test ends early: they share the state.
    std::shared_ptr<State> state = state_;
    state->show = sales.Find("Show")->handler;
    sales.Add("Show", [state](const server::Call& call) {
      std::lock_guard lock(state->mutex);
      if (state->released) return state->show(call);
      state->held.push_back(call);
      state->askers.push_back(call.player.value_or(0));
    });
  }
  // Answers the held asks and every later one at once.
  void Release() {
    std::vector<server::Call> held;
    {
      std::lock_guard lock(state_->mutex);
      state_->released = true;
      held.swap(state_->held);
    }
    for (const server::Call& call : held) state_->show(call);
  }
  // The players who asked while held, in order.
  std::vector<int64_t> Askers() const {
    std::lock_guard lock(state_->mutex);
    return state_->askers;
  }

 private:
  struct State {
    server::Handler show;
    std::mutex mutex;
    bool released = false;
    std::vector<server::Call> held;
    std::vector<int64_t> askers;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST_F(OnlineGameEndToEnd, RedMovesBlackGivesUpAndTheStoreKeepsTheGame) {
  HeldSaleAsks sales;
  // No robot comes while the second player is on the way.
  StartServer(std::chrono::minutes(10), [&](server::Services& s) { sales.Install(s); });
  const fs::path clicked = temp.path() / "clicked.png";
  const std::string red = std::string() +
                          "wait-log 已登录到服务器 30\n"
                          "join-desk 2 0\n"
                          "wait-log \"script request Desk.Join: ok\" 10\n"
                          "wait-log \"desk: player\" 60\n"
                          "send-request Desk.ChangeReady \"{\\\"ready\\\":true}\"\n"
                          "wait-log \"desk game starts, side 0\" 30\n"
                          "advance 1\n"
                          "click " +
                          kTable +
                          "/PieceRoot/Sq170\n"
                          "step 2\n"
                          "click " +
                          kTable +
                          "/HintRoot/Hint167\n"
                          "wait-log \"own move 42922 taken\" 10\n"
                          "wait-log \"game end from the server: 4, winner 0\" 60\n"
                          "wait-log \"result dialog UI/OnlineGameOverDialog, reward\" 5\n"
                          "advance 1\n"
                          "expect-visible " +
                          kResult +
                          "/Result/winObj\n"
                          "click " +
                          kResult +
                          "/Collect\n"
                          "step 2\n"
                          // Tells the test the click is done; the ask is still held.
                          "screenshot \"" +
                          clicked.string() +
                          "\"\n"
                          // Sent after the collect, so answered after it.
                          "send-request Desk.GetPlayerCount\n"
                          "wait-log \"script request Desk.GetPlayerCount: ok\" 120\n";
  const std::string black = std::string() +
                            "wait-log 已登录到服务器 30\n"
                            "join-desk 2 0\n"
                            "wait-log \"script request Desk.Join: ok\" 10\n"
                            "send-request Desk.ChangeReady \"{\\\"ready\\\":true}\"\n"
                            "wait-log \"desk game starts, side 1\" 30\n"
                            "wait-log \"opponent's move 42922\" 30\n"
                            "advance 1\n"
                            "send-request Game.GiveUp\n"
                            "wait-log \"game end from the server: 4, winner 0\" 30\n"
                            "wait-log \"result dialog UI/OnlineGameOverDialog, reward\" 5\n"
                            "advance 1\n"
                            "expect-visible " +
                            kResult + "/Result/loseObj\n";
  test::ToolResult redRun, blackRun;
  std::thread first([&] { redRun = RunTool(Client("red", red, 1)); });
  // Red sits first, so red plays red.
  const bool redSeated =
      WaitForLog("red", "script request Desk.Join: ok", std::chrono::seconds(60));
  std::thread second([&] {
    if (redSeated) blackRun = RunTool(Client("black", black, 2));
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (redSeated && !fs::exists(clicked) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const bool clickedWhileHeld = fs::exists(clicked);
  sales.Release();
  first.join();
  second.join();
  ASSERT_TRUE(redSeated) << Log("red");
  EXPECT_TRUE(clickedWhileHeld) << Log("red");
  EXPECT_EQ(redRun.exitCode, 0) << Log("red");
  EXPECT_EQ(blackRun.exitCode, 0) << Log("black");
  server->Stop();
  const fs::path store = temp.path() / "server" / "xqserver.db";
  ASSERT_TRUE(fs::exists(store)) << "no store at " << store;
  EXPECT_EQ(Query(store, "SELECT result || ',' || winner FROM game_records"), "4,0");
  EXPECT_EQ(Query(store, "SELECT moves FROM game_records"), "[42922]");
  // The winner's gain is the loser's loss, and the one red was shown as its reward.
  const int redCoins =
      std::stoi(Query(store, "SELECT amount FROM items WHERE player_id = 1 AND item_id = 10"));
  const int blackCoins =
      std::stoi(Query(store, "SELECT amount FROM items WHERE player_id = 2 AND item_id = 10"));
  EXPECT_GT(redCoins, 10000);
  EXPECT_EQ(redCoins - 10000, 10000 - blackCoins);
  EXPECT_NE(Log("red").find("result dialog UI/OnlineGameOverDialog, reward " +
                            std::to_string(redCoins - 10000)),
            std::string::npos);
  EXPECT_EQ(Query(store, "SELECT n_score FROM players ORDER BY id"), "20|0");
  EXPECT_EQ(Query(store, "SELECT count(*) FROM desk_history"), "1");
  // The winner collected the record with a click made while his flash-sale ask was open; the
  // loser asked nothing.
  EXPECT_EQ(Query(store, "SELECT player_id || ',' || record_id FROM record_collects"), "1,1")
      << Log("red");
  EXPECT_EQ(sales.Askers(), std::vector<int64_t>{1});
}

TEST_F(OnlineGameEndToEnd, ARobotTakesTheEmptySeatAndItsMovesComeFromThisClientsEngine) {
  StartServer(std::chrono::milliseconds(500));
  const std::string alone = std::string() +
                            "wait-log 已登录到服务器 30\n"
                            "join-desk 2 0\n"
                            "wait-log \"(robot)\" 20\n"
                            "send-request Desk.ChangeReady \"{\\\"ready\\\":true}\"\n"
                            "wait-log \"desk game starts, side 0\" 30\n"
                            "advance 1\n"
                            "click " +
                            kTable +
                            "/PieceRoot/Sq170\n"
                            "step 2\n"
                            "click " +
                            kTable +
                            "/HintRoot/Hint167\n"
                            "wait-log \"engine move for side 1\" 30\n"
                            "wait-log \"opponent's move\" 30\n"
                            "advance 1\n"
                            "send-request Game.GiveUp\n"
                            "wait-log \"game end from the server: 4, winner 1\" 30\n"
                            "advance 1\n";
  const test::ToolResult run = RunTool(Client("alone", alone, 3));
  EXPECT_EQ(run.exitCode, 0) << Log("alone");
  // The journal writes the event's name ("联机对战_匹配到机器人") escaped, with the desk's mode.
  EXPECT_NE(
      test::FileText(temp.path() / "alone.journal")
          .find(
              R"("reportEvent","args":["\u8054\u673A\u5BF9\u6218_\u5339\u914D\u5230\u673A\u5668\u4EBA",{"\u6A21\u5F0F":{"String":"Normal5"}}])"),
      std::string::npos);
  // The client's position took no trial move: its board still matches after the robot's.
  const std::string log = Log("alone");
  const size_t asked = log.find("engine move for side 1: ");
  ASSERT_NE(asked, std::string::npos);
  const std::string mv =
      log.substr(asked + 24, log.find_first_not_of("0123456789", asked + 24) - asked - 24);
  EXPECT_NE(log.find("opponent's move " + mv), std::string::npos) << log;
  server->Stop();
  const fs::path store = temp.path() / "server" / "xqserver.db";
  EXPECT_EQ(Query(store, "SELECT result || ',' || winner FROM game_records"), "4,1");
  EXPECT_EQ(Query(store, "SELECT moves FROM game_records"), "[42922," + mv + "]");
}

// Red plays through a relay that cuts its link after the first move: black sees red go offline,
// red logs in again with its token, resumes the desk with the move played and both clocks as the
// server keeps them, and the game goes on to black's give-up, which the store keeps with that move.
TEST_F(OnlineGameEndToEnd, ACutLinkLogsInAgainResumesTheDeskAndPlaysOn) {
  StartServer(std::chrono::minutes(10));
  test::TcpRelay relay(static_cast<std::uint16_t>(server->WsPort()));
  const std::string red = std::string() +
                          "wait-log 已登录到服务器 30\n"
                          "join-desk 2 0\n"
                          "wait-log \"script request Desk.Join: ok\" 10\n"
                          "wait-log \"desk: player\" 60\n"
                          "send-request Desk.ChangeReady \"{\\\"ready\\\":true}\"\n"
                          "wait-log \"desk game starts, side 0\" 30\n"
                          "advance 1\n"
                          "click " +
                          kTable +
                          "/PieceRoot/Sq170\n"
                          "step 2\n"
                          "click " +
                          kTable +
                          "/HintRoot/Hint167\n"
                          "wait-log \"own move 42922 taken\" 10\n"
                          "wait-log \"desk resumed with 1 moves\" 60\n"
                          "advance 1\n"
                          "expect-visible " +
                          kTable + "/PieceRoot/Sq167\n" + ClocksBetweenServerReadings() +
                          "send-request Desk.SendChatPreset \"{\\\"id\\\":3}\"\n" +
                          "wait-log \"game end from the server: 4, winner 0\" 60\n"
                          "advance 1\n";
  const std::string black = std::string() +
                            "wait-log 已登录到服务器 30\n"
                            "join-desk 2 0\n"
                            "wait-log \"script request Desk.Join: ok\" 10\n"
                            "send-request Desk.ChangeReady \"{\\\"ready\\\":true}\"\n"
                            "wait-log \"desk game starts, side 1\" 30\n"
                            "wait-log \"opponent's move 42922\" 30\n"
                            "wait-log \"desk: the opponent went offline\" 60\n"
                            "wait-visible " +
                            kOfflineMark +
                            " 30\n"
                            "wait-log \"desk: the opponent is back online\" 60\n"
                            "wait-visible " +
                            kChatBubble +
                            " 90\n"
                            "expect-hidden " +
                            kOfflineMark +
                            "\n"
                            "send-request Game.GiveUp\n"
                            "wait-log \"game end from the server: 4, winner 0\" 30\n"
                            "advance 1\n";
  test::ToolResult redRun, blackRun;
  std::thread first([&] { redRun = RunTool(Client("red", red, 1, relay.port())); });
  const bool redSeated =
      WaitForLog("red", "script request Desk.Join: ok", std::chrono::seconds(60));
  std::thread second([&] {
    if (redSeated) blackRun = RunTool(Client("black", black, 2));
  });
  // The link is cut once black has seen red's move.
  const bool moved =
      redSeated && WaitForLog("black", "opponent's move 42922", std::chrono::seconds(90));
  if (moved) relay.Cut();
  first.join();
  second.join();
  ASSERT_TRUE(moved) << Log("red") << Log("black");
  EXPECT_EQ(redRun.exitCode, 0) << Log("red");
  EXPECT_EQ(blackRun.exitCode, 0) << Log("black");
  EXPECT_GE(relay.Accepted(), 2);
  ExpectClocksNearTheServers(redRun.out, Log("red"));
  server->Stop();
  const fs::path store = temp.path() / "server" / "xqserver.db";
  EXPECT_EQ(Query(store, "SELECT result || ',' || winner FROM game_records"), "4,0");
  EXPECT_EQ(Query(store, "SELECT moves FROM game_records"), "[42922]");
}

}  // namespace
}  // namespace xq
