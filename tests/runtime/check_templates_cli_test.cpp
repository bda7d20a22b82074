/*
 * Runs the template checker as a separate program over folders of test assets and pins what its
 * callers rely on: exit code 0 with a summary line, 1 when problems are listed, and 2 for a folder
 * that does not exist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/tool/run_tool.h"

namespace {

using ::testing::HasSubstr;
using xq::test::RunTool;
using xq::test::ShellQuote;

const std::filesystem::path kAssets = RT_TEST_ASSETS;

std::string Command(const std::filesystem::path& dir) {
  return ShellQuote(RT_CHECK_TEMPLATES) + " " + ShellQuote(dir.string());
}

TEST(CheckTemplatesTool, PassesTheTestAssets) {
  const auto result = RunTool(Command(kAssets));
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_THAT(result.out, HasSubstr("files checked, 0 problems"));
}

TEST(CheckTemplatesTool, ReportsAMisspeltHandlerAndFails) {
  // The faulty templates sit beside kAssets, not inside it, so the passing test above does not
  // meet them.
  const auto result = RunTool(Command(kAssets.parent_path() / "assets_bad"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.out, HasSubstr("UI/Bad: node Buttons/Ok: unknown method OnOkClik on Demo\n"));
  EXPECT_THAT(
      result.out,
      HasSubstr("UI/Dangling: node Dangling: field BtnOk: no object at \"@Buttons/Confrim\"\n"));
}

TEST(CheckTemplatesTool, RefusesAMissingFolder) {
  EXPECT_EQ(RunTool(Command(kAssets / "no-such-folder") + " 2>/dev/null").exitCode, 2);
}

}  // namespace
