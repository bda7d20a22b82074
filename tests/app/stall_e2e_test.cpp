// Two headless client programs in one chess stall of the stand-in game server: the master
// creates it and buys a locked desk, the other member sits there; black-listed, he leaves desk
// and stall; seated, he gets back to the desk after a cut link and after a new start.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "runtime/core/log.h"
#include "tests/app/program_run.h"
#include "tests/support/relay/tcp_relay.h"

namespace xq {
namespace {

using std::chrono::seconds;
using test::RunTool;

// The tests search whole logs for this text, so it must not turn up there by chance, as part of
// another number for instance.
constexpr const char* kPasswd = "8642";
// Enough for a stall and its desk.
constexpr int64_t kCoins = 1000000;
constexpr const char* kAlertText =
    "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/ContentText";
constexpr const char* kTable = "Canvas/GameArea/SafeArea/ModMenu/Group/GameBoard(Clone)";

// The master, player 1: stall 1 with desk 1 locked by the password.
std::string MasterScript(const std::string& then) {
  // Each command waits for its ok before the next, which needs its result: stall 1 must exist to
  // be entered, and desk 1 must be bought to be locked. `then` is appended as further script
  // lines, so it has to end with a newline itself.
  return std::string() +
         "wait-log 已登录到服务器 30\n"
         "stall-log-events\n"
         "stall-create Corner\n"
         "wait-log \"script stall-create: ok\" 20\n"
         "stall-enter 1\n"
         "wait-log \"script stall-enter: ok\" 20\n"
         "stall-buy-desk 1 0\n"
         "wait-log \"script stall-buy-desk: ok\" 20\n"
         "stall-passwd 1 " +
         kPasswd +
         "\n"
         "wait-log \"script stall-passwd: ok\" 20\n" +
         then;
}

// Player 2 sits at desk 1 with the password.
const std::string kSit = std::string() +
                         "wait-log 已登录到服务器 30\n"
                         "stall-log-events\n"
                         "stall-enter 1\n"
                         "wait-log \"script stall-enter: ok\" 20\n"
                         "stall-sit 1 " +
                         kPasswd +
                         "\n"
                         "wait-log \"script stall-sit: ok\" 20\n"
                         "wait-visible " +
                         kTable + " 30\n";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
  // in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Whether the parts appear in the text in this order.
bool InOrder(const std::string& text, std::initializer_list<std::string> parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    // Taking the earliest match leaves the most text for the parts that follow, and other lines
    // may lie between. The search resumes at the match, not behind it, so a part listed twice in a
    // row would be found at the same place.
    at = text.find(part, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

// The server runs in this process: its log lines (each request as "<< ACTION")
// are kept here.
class StallEndToEnd : public test::ProgramRunTest {
 protected:
  // Runs before the test body starts the server, so the capture has its lines from the first one.
  void SetUp() override { previous_ = rt::Log::SetSink(serverLog_); }
  void TearDown() override {
    // The server is a member of the base class and would outlive serverLog_; ended here, before
    // the sinks are swapped back, it writes its last lines to the capture.
    server.reset();
    rt::Log::SetSink(previous_);
  }
  std::string ServerLog() const {
    std::string text;
    for (const rt::LogLine& line : serverLog_->Lines()) text += line.text + "\n";
    return text;
  }

  std::shared_ptr<rt::CaptureSink> serverLog_ = std::make_shared<rt::CaptureSink>();
  std::shared_ptr<rt::LogSink> previous_;
};

TEST_F(StallEndToEnd, ABlackListedMemberLeavesTheDeskThenTheStallAndCannotComeBack) {
  StartServer(kCoins);
  // The master waits until the other player has entered and sat down; black-listed earlier, he
  // would have no desk to leave.
  const std::string master = MasterScript(
      "wait-log \"script stall event: member enter\" 90\n"
      "wait-log \"script stall event: desk player join\" 90\n"
      "send-request ChessStall.Black \"{\\\"id\\\":1,\\\"uid\\\":2,\\\"black\\\":true}\"\n"
      "wait-log \"script request ChessStall.Black: ok\" 20\n"
      "advance 1\n");
  const std::string member = kSit + "wait-log \"script stall event: black list\" 90\n" +
                             "wait-visible " + kAlertText + " 20\n" + "expect-text " + kAlertText +
                             " 你已被摊主移出棋摊\n"
                             "stall-enter 1\n"
                             "wait-log \"script stall-enter: failed\" 20\n";
  test::ToolResult masterRun, memberRun;
  std::thread first([&] { masterRun = RunTool(Client("master", master, 1)); });
  // The member's script enters stall 1 and gives the password, so it may start only once both are
  // in place. If that fails, his thread does nothing, and both threads are still joined before the
  // assertion can return.
  const bool ready = WaitForLog("master", "script stall-passwd: ok", seconds(90));
  std::thread second([&] {
    if (ready) memberRun = RunTool(Client("member", member, 2));
  });
  first.join();
  second.join();
  ASSERT_TRUE(ready) << Log("master");
  EXPECT_EQ(masterRun.exitCode, 0) << Log("master");
  EXPECT_EQ(memberRun.exitCode, 0) << Log("member");
  const std::string requests = ServerLog();
  // The last Enter is the refused attempt to come back: it must follow the Leave, so the member's
  // first Enter cannot stand in for it.
  EXPECT_TRUE(InOrder(requests, {"<< StallDesk.Enter", "<< ChessStall.Black", "<< Desk.Leave",
                                 "<< ChessStall.Leave", "<< ChessStall.Enter"}))
      << requests;
  for (const std::string& log : {Log("master"), Log("member"), requests})
    EXPECT_EQ(log.find(kPasswd), std::string::npos) << log;
}

TEST_F(StallEndToEnd, ASeatedMemberGetsBackToTheDeskAfterACutLinkAndAfterANewStart) {
  StartServer(kCoins);
  test::TcpRelay relay(static_cast<std::uint16_t>(server->WsPort()));
  // Nobody moves a piece here, so the resumed desk reports 0 moves.
  const std::string cut = kSit + "wait-log \"desk resumed with 0 moves\" 90\n";
  // Holds no stall command: the client has to find its way back to the desk by itself after
  // logging in.
  const std::string restart = std::string() +
                              "wait-log 已登录到服务器 30\n"
                              "wait-visible " +
                              kTable + " 60\n";
  // The master's program has ended before the member starts, so the stall and its locked desk have
  // to outlast his connection.
  ASSERT_EQ(RunTool(Client("master", MasterScript("advance 1\n"), 1)).exitCode, 0) << Log("master");
  test::ToolResult cutRun;
  // This run and the restart below share the data folder "member" and the seed, but write separate
  // logs.
  std::thread member([&] { cutRun = RunTool(Client("cut", cut, 2, relay.port(), "member")); });
  const bool seated = WaitForLog("cut", "script stall-sit: ok", seconds(90));
  // Marks the end of the log so far; cutting there leaves out the Enter requests of the first
  // sitting, which would otherwise satisfy the checks.
  const size_t seatedAt = ServerLog().size();
  if (seated) relay.Cut();
  member.join();
  ASSERT_TRUE(seated) << Log("cut");
  EXPECT_EQ(cutRun.exitCode, 0) << Log("cut");
  // One connection from the start and at least one more after the cut.
  EXPECT_GE(relay.Accepted(), 2);
  const std::string afterCut = ServerLog().substr(seatedAt);
  EXPECT_EQ(Count(afterCut, "<< ChessStall.Enter"), 1u) << afterCut;
  EXPECT_TRUE(InOrder(afterCut, {"<< StallDesk.Enter", "<< Desk.Resume"})) << afterCut;

  const size_t restartAt = ServerLog().size();
  // Port 0 selects the server's own port, so this run goes past the relay.
  EXPECT_EQ(RunTool(Client("restart", restart, 2, 0, "member")).exitCode, 0) << Log("restart");
  const std::string afterRestart = ServerLog().substr(restartAt);
  EXPECT_TRUE(
      InOrder(afterRestart, {"<< ChessStall.Enter", "<< StallDesk.Enter", "<< Desk.Resume"}))
      << afterRestart;
  for (const std::string& log : {Log("master"), Log("cut"), Log("restart"), ServerLog()})
    EXPECT_EQ(log.find(kPasswd), std::string::npos) << log;
}

}  // namespace
}  // namespace xq
