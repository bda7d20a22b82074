// The client program as a person starts it: usage, exit codes and a headless scripted run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "runtime/assets/resources.h"
#include "runtime/assets/texture.h"
#include "server/game_server.h"
#include "tests/server/server_process.h"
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

// How many pixels of `picture` lie within `tolerance` of `rgb` in each channel, inside the
// bounding box of its paper-light pixels (the dialog's panel); 0 without such pixels.
int PixelsOnPaper(const rt::Texture2D& picture, std::array<int, 3> rgb, int tolerance) {
  const std::vector<uint8_t>& px = picture.pixels();
  const int w = picture.width(), h = picture.height();
  const auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = at(x, y);
      if (p[0] + p[1] + p[2] <= 3 * 215) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const uint8_t* p = at(x, y);
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - rgb[c]) <= tolerance;
      count += near;
    }
  }
  return count;
}

// The program as a player starts it, against the stand-in server as a program of its own on
// ports the system chose: the connect dialog opens at once over the start screen, the login
// follows, and the main menu shows the name the server gave the new player; a second run on the
// same data folder is the same player. Neither side's log holds the run's token or device id.
TEST(XiangqiProgram, BootsLogsInAndShowsTheMainMenu) {
  test::TempFolder temp;
  const auto serverLog = temp.path() / "server.log";
  test::ServerProcess server(
      {"--data", (temp.path() / "server").string(), "--port", "0", "--http-port", "0"},
      serverLog.string());
  ASSERT_TRUE(server.Started());
  const std::filesystem::path shot = temp.path() / "connect.png";
  const auto script =
      temp.Write("boot.rts",
                 "wait-visible Canvas/GameArea/SafeArea/ModMenu/Group/ConnectDialog(Clone) 3\n"
                 "step 2\n"
                 "screenshot " +
                     shot.string() +
                     "\n"
                     "wait-log 已登录到服务器 20\n"
                     "step 10\n"
                     "dump Canvas/GameArea/SafeArea/ModMenu\n");
  const std::string args = "--headless --data " + ShellQuote((temp.path() / "data").string()) +
                           " --server ws://127.0.0.1:" + std::to_string(server.WsPort()) +
                           " --http http://127.0.0.1:" + std::to_string(server.HttpPort()) +
                           " --script " + ShellQuote(script.string());
  const auto log = temp.path() / "client.log";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const auto r = RunTool(Program(args + " 2>" + ShellQuote(log.string())));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The start screen stays under the main menu, which shows the server's name for the player.
    EXPECT_NE(r.out.find("StartBoard(Clone) (inactive) [StartBoard]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MainBoard(Clone) [MainBoard,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TopPanel(Clone) [TopPanel]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"游客1\""), std::string::npos) << r.out;
    const std::string lines = ReadLog(log);
    EXPECT_NE(lines.find("已登录到服务器"), std::string::npos);
    // Tokens are 32 hex digits and device ids UUIDs: neither shape stands in either log.
    for (const std::string& text : {lines, ReadLog(serverLog)}) {
      EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-f]{32}"))) << text;
      EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-"))) << text;
    }
  }
  // The start screen under the connect dialog, with the dialog's texts drawn on its panel.
  const auto bytes = rt::ReadFileBytes(shot);
  ASSERT_TRUE(bytes);
  const auto picture = rt::Texture2D::Decode("connect", *bytes);
  ASSERT_TRUE(picture);
  EXPECT_GT(PixelsOnPaper(*picture, {0x54, 0x40, 0x2F}, 24), 500);   // the tip's ink
  EXPECT_GT(PixelsOnPaper(*picture, {0x23, 0x1C, 0x17}, 24), 1000);  // the title's and the button's
}

// The TV build opens on its side: the menu's landscape layout between the two bars, on a
// picture wider than high.
TEST(XiangqiProgram, TheTvBuildShowsTheLandscapeMenu) {
  test::TempFolder temp;
  test::ServerProcess server(
      {"--data", (temp.path() / "server").string(), "--port", "0", "--http-port", "0"},
      (temp.path() / "server.log").string());
  ASSERT_TRUE(server.Started());
  const std::string menu = "Canvas/GameArea/SafeArea/ModMenu/Group/MainBoard(Clone)";
  const std::filesystem::path shot = temp.path() / "menu.png";
  const auto script =
      temp.Write("tv.rts",
                 "wait-log 已登录到服务器 20\n"
                 "wait-visible " +
                     menu +
                     "/Landscape/BtnOnline 10\n"
                     "expect-hidden " +
                     menu +
                     "/Portrait\n"
                     "expect-visible " +
                     menu +
                     "/Bottom\n"
                     "expect-visible Canvas/GameArea/SafeArea/ModMenu/Group/TopPanel(Clone)\n");
  const auto r = RunTool(Program(
      "--headless --tv --data " + ShellQuote((temp.path() / "data").string()) +
      " --server ws://127.0.0.1:" + std::to_string(server.WsPort()) +
      " --http http://127.0.0.1:" + std::to_string(server.HttpPort()) + " --script " +
      ShellQuote(script.string()) + " --screenshot " + ShellQuote(shot.string()) + " 2>&1"));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const auto bytes = rt::ReadFileBytes(shot);
  ASSERT_TRUE(bytes);
  const auto picture = rt::Texture2D::Decode("menu", *bytes);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->width(), picture->height());
}

// Two players go from the main menu through the lobby to the first field of the 5-minute mode
// and meet at one desk; the join's log line holds no credentials. The first stays at the table
// until the second sits down, as a player would: a link that drops before a game frees the seat,
// so a program that ended at once would leave its desk empty for the second.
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
  const std::string join =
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
      group + "GameBoard(Clone) 10\n";
  const auto firstScript = temp.Write("first.rts", join + "wait-log \"desk: player\" 60\n");
  const auto secondScript = temp.Write("second.rts", join);
  const auto logOf = [&](const std::string& name) { return temp.path() / (name + ".log"); };
  auto run = [&](const std::string& name, const std::filesystem::path& script) {
    const std::string args = "--headless --lang en --data " +
                             ShellQuote((temp.path() / name).string()) +
                             " --server ws://127.0.0.1:" + std::to_string(server.WsPort()) +
                             " --http http://127.0.0.1:" + std::to_string(server.HttpPort()) +
                             " --script " + ShellQuote(script.string()) + " --host-journal " +
                             ShellQuote((temp.path() / (name + ".journal")).string()) + " 2>" +
                             ShellQuote(logOf(name).string());
    const auto r = RunTool(Program(args));
    return std::make_pair(r.exitCode, ReadLog(logOf(name)));
  };
  auto first = std::async(std::launch::async, run, "a", firstScript);
  // The second sets out once the first sits, so that the first is the one who waits.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ReadLog(logOf("a")).find("Desk.Join:") == std::string::npos &&
         std::chrono::steady_clock::now() < until &&
         first.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
  }
  auto second = std::async(std::launch::async, run, "b", secondScript);
  const std::regex desk("Desk\\.Join: \\{\"id\":([0-9]+).*\"myPlayer\":\\{\"id\":([0-9]+)");
  std::string ids[2], players[2], logs[2];
  int i = 0;
  for (auto* f : {&first, &second}) {
    const auto [code, lines] = f->get();
    EXPECT_EQ(code, 0) << lines;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lines, m, desk)) << lines;
    ids[i] = m[1];
    players[i] = m[2];
    logs[i++] = lines;
    EXPECT_FALSE(std::regex_search(lines, std::regex("[0-9a-f]{32}"))) << lines;
  }
  // Each reported the mode chosen with the field's amount ("联机_模式选择", "模式", escaped).
  for (const std::string name : {"a", "b"}) {
    EXPECT_NE(
        ReadLog(temp.path() / (name + ".journal"))
            .find(
                R"("reportEvent","args":["\u8054\u673A_\u6A21\u5F0F\u9009\u62E9",{"\u6A21\u5F0F":{"String":"mode:Normal5,coin:100"}}])"),
        std::string::npos)
        << name;
  }
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_NE(players[0], players[1]);
  // The first saw the second sit down at his table, not a robot.
  EXPECT_NE(logs[0].find("desk: player " + players[1] + " sits down\n"), std::string::npos)
      << logs[0];
}

}  // namespace
}  // namespace xq
