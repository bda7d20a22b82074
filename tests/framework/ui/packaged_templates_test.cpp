// Every packaged template and scene loads and instantiates with the screen components
// linked in, once with the text tables of each language (no text key of a template missing).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

std::string CommandLine(const std::string& arguments) {
  return test::ShellQuote(XQ_TEMPLATES_TOOL) + " " + arguments + " " +
         test::ShellQuote(XQ_PACKAGED_ASSETS);
}

TEST(PackagedTemplates, LoadAndInstantiateInEveryLanguage) {
  const test::ToolResult result = test::RunTool(CommandLine("check"));
  EXPECT_EQ(result.exitCode, 0) << result.out;
  for (const char* language : {"zh", "zht", "en", "vi"}) {
    EXPECT_THAT(result.out, ::testing::HasSubstr(std::string(language) + ": "));
  }
  EXPECT_THAT(result.out, ::testing::Not(::testing::HasSubstr(" 0 files checked")));
}

TEST(PackagedTemplates, DumpShowsATemplatesTree) {
  const test::ToolResult result = test::RunTool(CommandLine("dump") + " UI/CommonTip");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(result.out, ::testing::StartsWith("CommonTip(Clone) [CanvasGroup, Image"));
  EXPECT_THAT(result.out, ::testing::HasSubstr("  Content [Text"));
}

}  // namespace
}  // namespace xq
