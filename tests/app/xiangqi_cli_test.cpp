// The client program as a person starts it: usage, exit codes and a headless scripted run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using test::RunTool;
using test::ShellQuote;

std::string Program(const std::string& args) {
  return std::string("SDL_AUDIODRIVER=dummy ") + XQ_PROGRAM + " " + args;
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
      RunTool(Program("--headless --data " + data + " --script " + ShellQuote(passes.string()) +
                      " --screenshot " + ShellQuote(shot.string()) + " 2>/dev/null"));
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_GT(std::filesystem::file_size(shot), 0u);

  const auto failed = RunTool(
      Program("--headless --data " + data + " --script " + ShellQuote(fails.string()) + " 2>&1"));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.out.find("fails.rts:2: expect-visible Canvas/Nothing"), std::string::npos)
      << failed.out;
}

}  // namespace
}  // namespace xq
