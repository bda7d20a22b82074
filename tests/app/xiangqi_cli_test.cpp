// The client program as a person starts it: usage, exit codes and a headless scripted run.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>

#include "server/game_server.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using test::RunTool;
using test::ShellQuote;

std::string ReadLog(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Program(const std::string& args) {
  return std::string("SDL_AUDIODRIVER=dummy ") + XQ_PROGRAM + " " + args;
}

// A run that talks to no server: the packaged address would start the program's own server on
// the default ports, which tests running side by side must not take.
std::string Offline(const std::string& args) {
  return Program("--server ws://127.0.0.1:1 " + args);
}

TEST(XiangqiProgram, HelpAndBadUsage) {
  const auto help = RunTool(Program("--help"));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--server ws(s)://"), std::string::npos);
  for (const char* bad : {"--bogus", "--server http://127.0.0.1:1", "--lang xx", "--data"}) {
    EXPECT_EQ(RunTool(Program(bad) + " 2>/dev/null").exitCode, 2) << bad;
  }
}

TEST(XiangqiProgram, ADataFolderThatCannotBeMadeIsNamed) {
  test::TempFolder temp;
  const std::string blocked = (temp.path() / "file").string();
  temp.Write("file", "not a folder");
  const auto r = RunTool(Program("--headless --data " + ShellQuote(blocked + "/d") + " 2>&1"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("cannot make the data folder " + blocked + "/d"), std::string::npos)
      << r.out;
}

TEST(XiangqiProgram, AHeadlessScriptRunsOnTheMenuSceneAndGivesItsOutcome) {
  test::TempFolder temp;
  const std::filesystem::path shot = temp.path() / "menu.png";
  const auto passes =
      temp.Write("passes.rts", "wait-visible Canvas/GameArea/SafeArea/ModMenu 10\nstep 2\n");
  const auto fails = temp.Write("fails.rts", "step\nexpect-visible Canvas/Nothing\n");
  const std::string data = ShellQuote((temp.path() / "data").string());

  const auto ok =
      RunTool(Offline("--headless --data " + data + " --script " + ShellQuote(passes.string()) +
                      " --screenshot " + ShellQuote(shot.string()) + " 2>/dev/null"));
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_GT(std::filesystem::file_size(shot), 0u);

  const auto failed = RunTool(
      Offline("--headless --data " + data + " --script " + ShellQuote(fails.string()) + " 2>&1"));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.out.find("fails.rts:2: expect-visible Canvas/Nothing"), std::string::npos)
      << failed.out;
}

// The program as a player starts it: it boots, logs in to the game server, and the main menu shows
// the name the server gave the new player; a second run on the same data folder is the same player.
// Neither log holds the run's token or device id.
TEST(XiangqiProgram, BootsLogsInAndShowsTheMainMenu) {
  test::TempFolder temp;
  server::ServerOptions options;
  options.dataFolder = temp.path() / "server";
  options.wsPort = 0;
  options.httpPort = 0;
  server::GameServer server(options);
  server.Start();
  const auto script = temp.Write("boot.rts",
                                 "wait-log 已登录到服务器 20\n"
                                 "step 10\n"
                                 "dump Canvas/GameArea/SafeArea/ModMenu\n");
  const std::string args = "--headless --data " + ShellQuote((temp.path() / "data").string()) +
                           " --server ws://127.0.0.1:" + std::to_string(server.WsPort()) +
                           " --http http://127.0.0.1:" + std::to_string(server.HttpPort()) +
                           " --script " + ShellQuote(script.string());
  const auto log = temp.path() / "client.log";
  for (int run = 0; run < 2; ++run) {
    const auto r = RunTool(Program(args + " 2>" + ShellQuote(log.string())));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The start screen stays under the main menu, which shows the server's name for the player.
    EXPECT_NE(r.out.find("StartBoard(Clone) (inactive) [StartBoard]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MainBoard(Clone) [MainBoard,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TopPanel(Clone) [TopPanel]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"游客1\""), std::string::npos) << r.out;
    const std::string lines = ReadLog(log);
    EXPECT_NE(lines.find("已登录到服务器"), std::string::npos);
    // Tokens are 32 hex digits and device ids UUIDs: neither shape stands in the log.
    EXPECT_FALSE(std::regex_search(lines, std::regex("[0-9a-f]{32}"))) << lines;
    EXPECT_FALSE(std::regex_search(lines, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-"))) << lines;
  }
}

// Two players go from the main menu through the lobby to the first field of the 5-minute mode
// and meet at one desk; the join's log line holds no credentials.
TEST(XiangqiProgram, TwoPlayersMeetAtADeskFromTheMenu) {
  test::TempFolder temp;
  server::ServerOptions options;
  options.dataFolder = temp.path() / "server";
  options.wsPort = 0;
  options.httpPort = 0;
  // However far apart the two arrive, the first waits for the second, not for a robot.
  options.settings.robotWait = std::chrono::minutes(5);
  server::GameServer server(options);
  server.Start();
  const std::string group = "Canvas/GameArea/SafeArea/ModMenu/Group/";
  const auto script = temp.Write("join.rts",
                                 "wait-log 已登录到服务器 20\n"
                                 "wait-visible " +
                                     group +
                                     "MainBoard(Clone)/Portrait/BtnOnline 10\n"
                                     "step 10\nkey Escape\nstep 10\nkey Escape\nstep 30\n"
                                     "click " +
                                     group +
                                     "MainBoard(Clone)/Portrait/BtnOnline\n"
                                     "wait-visible " +
                                     group +
                                     "OnlineSelectBoard(Clone)/Online/Normal5 10\n"
                                     "step 60\n"
                                     "click " +
                                     group +
                                     "OnlineSelectBoard(Clone)/Online/Normal5\n"
                                     "wait-visible " +
                                     group +
                                     "ChooseFieldDialog(Clone)/Field0 10\n"
                                     "step 20\n"
                                     "click " +
                                     group +
                                     "ChooseFieldDialog(Clone)/Field0\n"
                                     "wait-log Desk.Join: 20\n"
                                     "wait-visible " +
                                     group + "GameBoard(Clone) 10\n");
  auto run = [&](const std::string& name) {
    const auto log = temp.path() / (name + ".log");
    const std::string args =
        "--headless --lang en --data " + ShellQuote((temp.path() / name).string()) +
        " --server ws://127.0.0.1:" + std::to_string(server.WsPort()) +
        " --http http://127.0.0.1:" + std::to_string(server.HttpPort()) + " --script " +
        ShellQuote(script.string()) + " 2>" + ShellQuote(log.string());
    const auto r = RunTool(Program(args));
    return std::make_pair(r.exitCode, ReadLog(log));
  };
  auto first = std::async(std::launch::async, run, "a");
  auto second = std::async(std::launch::async, run, "b");
  const std::regex desk("Desk\\.Join: \\{\"id\":([0-9]+)");
  std::string ids[2];
  int i = 0;
  for (auto* f : {&first, &second}) {
    const auto [code, lines] = f->get();
    EXPECT_EQ(code, 0) << lines;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lines, m, desk)) << lines;
    ids[i++] = m[1];
    EXPECT_FALSE(std::regex_search(lines, std::regex("[0-9a-f]{32}"))) << lines;
  }
  EXPECT_EQ(ids[0], ids[1]);
}

}  // namespace
}  // namespace xq
