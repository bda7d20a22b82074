#pragma once
// Headless client programs run from driver scripts against an in-process game server on
// 127.0.0.1, each with its own data folder and log.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/game_server.h"
#include "tests/support/files/file_text.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"

namespace xq::test {

class ProgramRunTest : public ::testing::Test {
 protected:
  // The program's command line with its seed and the data folder `data` (by default `name`);
  // its log goes to `Log(name)`. `wsPort`: where it finds the game server, the server's own
  // port unless given.
  std::string Client(const std::string& name, const std::string& script, int seed, int wsPort = 0,
                     const std::string& data = "") {
    const std::filesystem::path file = temp.Write(name + ".rts", script);
    return "SDL_AUDIODRIVER=dummy " + ShellQuote(XQ_PROGRAM) + " --headless --lang zh --data " +
           ShellQuote((temp.path() / (data.empty() ? name : data)).string()) + " --seed " +
           std::to_string(seed) +
           " --server ws://127.0.0.1:" + std::to_string(wsPort ? wsPort : server->WsPort()) +
           " --http http://127.0.0.1:" + std::to_string(server->HttpPort()) + " --script " +
           ShellQuote(file.string()) + " --host-journal " +
           ShellQuote((temp.path() / (name + ".journal")).string()) + " 2>" +
           ShellQuote((temp.path() / (name + ".log")).string());
  }
  std::string Log(const std::string& name) { return FileText(temp.path() / (name + ".log")); }
  bool WaitForLog(const std::string& name, const std::string& text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (Log(name).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // New players start with `coins`.
  void StartServer(int64_t coins = 10000) {
    server::ServerOptions options;
    options.settings.newPlayerCoins = coins;
    options.dataFolder = temp.path() / "server";
    options.wsPort = 0;
    options.httpPort = 0;
    server = std::make_unique<server::GameServer>(options);
    server->Start();
  }

  TempFolder temp;
  std::unique_ptr<server::GameServer> server;
};

}  // namespace xq::test
