// Every packaged template and scene loads and instantiates with the screen components
// linked in, once with the text tables of each language (no text key of a template missing);
// and every screen component is known by name to a program that links the screen library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

std::string CommandLine(const std::string& arguments, const char* assets = XQ_PACKAGED_ASSETS) {
  return test::ShellQuote(XQ_TEMPLATES_TOOL) + " " + arguments + " " + test::ShellQuote(assets);
}

TEST(PackagedTemplates, LoadAndInstantiateInEveryLanguage) {
  const test::ToolResult result = test::RunTool(CommandLine("check"));
  EXPECT_EQ(result.exitCode, 0) << result.out;
  for (const char* language : {"zh", "zht", "en", "vi"}) {
    EXPECT_THAT(result.out, ::testing::HasSubstr(std::string(language) + ": "));
  }
  EXPECT_THAT(result.out, ::testing::Not(::testing::HasSubstr(" 0 files checked")));
}

// A press that closes its screen destroys the object's later components at once, so a click
// sound placed after its control would never play.
TEST(PackagedTemplates, AClickSoundAfterItsControlIsReported) {
  const test::ToolResult result = test::RunTool(CommandLine("check", XQ_CLICK_ORDER_ASSETS));
  EXPECT_EQ(result.exitCode, 1) << result.out;
  EXPECT_THAT(result.out, ::testing::HasSubstr("UI/Buttons: Silent: AutoAudioBtn"));
  EXPECT_THAT(result.out, ::testing::HasSubstr("UI/Buttons: Row/SilentToggle: AutoAudioBtn"));
  EXPECT_THAT(result.out, ::testing::Not(::testing::HasSubstr("Sounding")));
}

TEST(PackagedTemplates, AFolderWithoutTextTablesIsStillChecked) {
  const test::ToolResult result = test::RunTool(CommandLine("check", XQ_NO_LANGUAGE_ASSETS));
  EXPECT_EQ(result.exitCode, 1) << result.out;
  EXPECT_THAT(result.out, ::testing::HasSubstr("UI/Broken"));
}

// Components that only templates name must be registered by the screen library itself, not by
// whoever happens to include their header.
TEST(ScreenComponents, EveryOneLoadsByName) {
  const test::ToolResult result = test::RunTool(CommandLine("check", XQ_SCREEN_COMPONENT_ASSETS));
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_THAT(result.out, ::testing::HasSubstr("1 files checked, 0 problems"));
}

TEST(PackagedTemplates, DumpShowsATemplatesTree) {
  const test::ToolResult result = test::RunTool(CommandLine("dump") + " UI/CommonTip");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(result.out, ::testing::StartsWith("CommonTip(Clone) [CanvasGroup, Image"));
  EXPECT_THAT(result.out, ::testing::HasSubstr("  Content [Text"));
}

}  // namespace
}  // namespace xq
