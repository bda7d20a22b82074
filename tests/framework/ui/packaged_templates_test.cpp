// Every packaged template and scene loads and instantiates with the screen components
// linked in, once with the text tables of each language (no text key of a template missing);
// and every screen component is known by name to a program that links the screen library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/json/jtoken.h"
#include "tests/support/files/temp_folder.h"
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

std::string LintCommandLine(const std::filesystem::path& assets, const std::string& sources) {
  return CommandLine("lint", assets.c_str()) + " " + sources;
}

// The client's source folders, as the build lists them.
std::string ClientSources() {
  std::istringstream folders(XQ_CLIENT_SOURCE_FOLDERS);
  std::string list;
  for (std::string folder; folders >> folder;) {
    list.append(" ").append(test::ShellQuote(std::string(XQ_SOURCE_DIR) + "/" + folder));
  }
  return list;
}

TEST(TemplateLint, PassesOnThePackagedTree) {
  const test::ToolResult result =
      test::RunTool(LintCommandLine(XQ_PACKAGED_ASSETS, ClientSources()));
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_THAT(result.out, ::testing::HasSubstr("lint: 0 problems"));
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Drops every node of that name below `node`.
void RemoveNodes(const JObjectPtr& node, std::string_view name) {
  const JArrayPtr children = node["children"]->OptArray(nullptr);
  if (!children) return;
  for (int i = children->Count() - 1; i >= 0; --i) {
    const JObjectPtr child = (*children)[i]->OptObject(nullptr);
    if (!child) continue;
    if (child["name"]->OptString() == name) {
      children->RemoveAt(i);
    } else {
      RemoveNodes(child, name);
    }
  }
}

// One scratch tree with three faults, each of which the lint must name: the menu without its
// record-wall buttons (its handler then bound by nothing), a Vietnamese text the code looks up
// removed, and a source naming a template that does not exist.
TEST(TemplateLint, NamesEachFaultOfAScratchTree) {
  const test::TempFolder scratch("xq-lint");
  const std::filesystem::path assets = scratch / "assets";
  std::filesystem::copy(XQ_PACKAGED_ASSETS, assets, std::filesystem::copy_options::recursive);

  const std::filesystem::path menu = assets / "UI/MainBoard/MainBoard.tpl.json";
  const JObjectPtr menuTemplate = JObject::Parse(ReadAll(menu));
  RemoveNodes(menuTemplate["root"]->AsObject(), "BtnBook");
  WriteAll(menu, menuTemplate->ToString());

  const std::filesystem::path vi = assets / "vi/ClientScriptText.json";
  const JObjectPtr viTexts = JObject::Parse(ReadAll(vi));
  ASSERT_TRUE(viTexts->Remove("MOD_NETWORK_LOGIN_4"));
  WriteAll(vi, viTexts->ToString());

  scratch.Write("src/nowhere.cpp", "const char* kScreen = \"UI/Nowhere\";\n");

  const test::ToolResult result = test::RunTool(LintCommandLine(
      assets, ClientSources() + " " + test::ShellQuote((scratch / "src").string())));
  EXPECT_EQ(result.exitCode, 1) << result.out;
  EXPECT_THAT(result.out, ::testing::HasSubstr(
                              "UI/MainBoard/MainBoard: node MainBoard: MainBoard.OnBookClick is "
                              "bound by no control"));
  EXPECT_THAT(result.out,
              ::testing::HasSubstr("text key \"MOD_NETWORK_LOGIN_4\" is missing in vi"));
  EXPECT_THAT(result.out,
              ::testing::Not(::testing::HasSubstr("MOD_NETWORK_LOGIN_4\" is missing in en")));
  EXPECT_THAT(result.out,
              ::testing::HasSubstr("src/nowhere.cpp:1: template \"UI/Nowhere\" does not load"));
}

TEST(PackagedTemplates, DumpShowsATemplatesTree) {
  const test::ToolResult result = test::RunTool(CommandLine("dump") + " UI/CommonTip");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(result.out, ::testing::StartsWith("CommonTip(Clone) [CanvasGroup, Image"));
  EXPECT_THAT(result.out, ::testing::HasSubstr("  Content [Text"));
}

}  // namespace
}  // namespace xq
