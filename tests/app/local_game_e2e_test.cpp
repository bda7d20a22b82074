// The program as a player starts a game against the engine: from the start screen through
// the main menu to the table, where the committed line of red's clicks mates the engine,
// which answers every move on its own; then Escape leaves the table, asking for its advert. The
// line and its seed come from tests/table/mate_line_finder.cpp, which plays the same seed
// in-process.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files/file_text.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/server/started_server.h"
#include "tests/support/tool/client_args.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using test::RunTool;
using test::ShellQuote;

// The seed of the script's first line, "# seed N".
std::string SeedOf(const std::string& script) {
  const std::string head = "# seed ";
  if (script.rfind(head, 0) != 0) return {};
  return script.substr(head.size(), script.find('\n') - head.size());
}

TEST(LocalGame, TheCommittedLineMatesTheEngineFromTheMainMenu) {
  const std::filesystem::path scriptFile =
      std::string(XQ_SOURCE_DIR) + "/scripts/demo/local_mate.rts";
  const std::string seed = SeedOf(test::FileText(scriptFile));
  ASSERT_FALSE(seed.empty()) << scriptFile;
  test::TempFolder temp;
  const auto server = test::StartedServer(temp.path() / "server");
  // The script writes its picture of the mate under build/demo/ of the folder it runs in.
  std::filesystem::create_directories(temp.path() / "build" / "demo");
  const auto shot = temp.path() / "build" / "demo" / "local_mate.png";
  const auto log = temp.path() / "client.log";
  const auto journal = temp.path() / "host.journal";
  const std::string command =
      "cd " + ShellQuote(temp.path().string()) + " && SDL_AUDIODRIVER=dummy " + XQ_PROGRAM +
      " --headless --seed " + seed + " --host-journal " + ShellQuote(journal.string()) +
      " --data " + ShellQuote((temp.path() / "data").string()) + " " +
      test::ServerArgs(server->WsPort(), server->HttpPort()) + " --script " +
      ShellQuote(scriptFile.string()) + " 2>" + ShellQuote(log.string());
  const auto run = RunTool(command);
  ASSERT_EQ(run.exitCode, 0) << run.out << test::FileText(log).substr(0, 4000);
  EXPECT_NE(test::FileText(log).find("game end: Mate, winner 0"), std::string::npos);
  // The script's last line dumps black's king: mated, it shows its mate sprite.
  EXPECT_NE(run.out.find("bkm"), std::string::npos) << run.out;
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u);
  // Leaving the table asked the host for the interstitial of its placement.
  EXPECT_NE(test::FileText(journal).find("QuitFromBoard"), std::string::npos)
      << test::FileText(journal);
}

}  // namespace
}  // namespace xq
