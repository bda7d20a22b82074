// The program with no --server, on a machine where nothing serves the packaged address: its own
// server answers there, and keeps the player in the data folder from one run to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/embedded_server.h"
#include "framework/json/jtoken.h"
#include "tests/support/files/file_text.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using test::RunTool;
using test::ShellQuote;

TEST(XiangqiDefaultPorts, TheProgramsOwnServerAnswersAndKeepsThePlayer) {
  const auto packaged = JObject::Parse(test::FileText(XQ_DEPLOY_DIR "/ClientConfig.json"));
  const auto address = SplitUrl(packaged["ServerURL"]->AsString());
  ASSERT_TRUE(address);
  if (AcceptsConnection(address->host, address->port, 300)) {
    GTEST_SKIP() << "something else serves " << packaged["ServerURL"]->AsString();
  }
  test::TempFolder temp;
  const auto script = temp.Write("boot.rts",
                                 "wait-log 已登录到服务器 30\n"
                                 "step 10\n"
                                 "dump Canvas/GameArea/SafeArea/ModMenu\n");
  const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + XQ_PROGRAM +
                              " --headless --data " + ShellQuote((temp.path() / "data").string()) +
                              " --script " + ShellQuote(script.string()) + " 2>/dev/null";
  std::string names[2];
  for (std::string& name : names) {
    const auto r = RunTool(command);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(r.out, shown, std::regex("\"(游客[0-9]+)\""))) << r.out;
    name = shown[1];
  }
  EXPECT_EQ(names[0], names[1]);
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "data" / "server"));
  EXPECT_FALSE(AcceptsConnection(address->host, address->port, 300));  // stopped with the program
}

}  // namespace
}  // namespace xq
