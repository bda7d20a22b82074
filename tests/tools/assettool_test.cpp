/*
 * Runs the asset tool as a separate process and judges it by exit code, standard output and the
 * files it leaves. The fixture gives each test a fresh temporary folder with two key files.
 * Encrypting writes a file that decrypting prints back, and lint reads the text tables below an
 * assets root. Bad input of either kind is expected to end with exit code 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"
#include "tests/support/tool/run_tool.h"

namespace xq::test {
namespace {

namespace fs = std::filesystem;

class AssetToolTest : public ::testing::Test {
 protected:
  AssetToolTest() {
    Write("keys.json", TestCipherKeysJson());
    // These keys have proper lengths, 16 characters for AES and 8 for DES, so decrypting with them
    // fails because they are the wrong keys and not because the file is refused.
    Write("other.json", R"({"AESKey": {"key": "0123456789abcdef", "iv": "fedcba9876543210"},
                             "DESKey": {"key": "abcdefgh", "iv": "87654321"}})");
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const { folder_.Write(name, text); }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::string text;
    // Reading up to a NUL takes in the whole text, line breaks included. A missing file gives an
    // empty string.
    std::getline(in, text, '\0');
    return text;
  }
  // Error text is dropped, so the result's output holds standard output only.
  static ToolResult Tool(const std::string& args) {
    return RunTool(std::string(XQ_ASSETTOOL_PATH) + " " + args + " 2>/dev/null");
  }

  // Must stay above dir_, which is initialised from it. Both are ready before the constructor body
  // writes the key files.
  const TempFolder folder_{"assettool"};
  const fs::path dir_ = folder_.path();
};

TEST_F(AssetToolTest, ClientConfigRoundTripsThroughDesAndBase64) {
  const std::string config = R"({"TVMode":false,"VersionCode":3,"Name":"象棋"})";
  Write("config.json", config);
  ASSERT_EQ(Tool("encrypt --keys " + Path("keys.json") + " " + Path("config.json") + " " +
                 Path("ClientConfig"))
                .exitCode,
            0);
  // The packaged file is Base64 text, deciphered back to the very bytes.
  EXPECT_EQ(Read("ClientConfig").find('{'), std::string::npos);
  const ToolResult back = Tool("decrypt --keys " + Path("keys.json") + " " + Path("ClientConfig"));
  EXPECT_EQ(back.exitCode, 0);
  EXPECT_EQ(back.out, config);

  EXPECT_EQ(Tool("decrypt --keys " + Path("other.json") + " " + Path("ClientConfig")).exitCode, 1);
  Write("broken.json", "{\"TVMode\":");
  EXPECT_EQ(
      Tool("encrypt --keys " + Path("keys.json") + " " + Path("broken.json") + " " + Path("x"))
          .exitCode,
      1);
  // The config is refused before an output file appears.
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  // The DES pair has the right length here, so the refusal comes from the AES pair.
  Write("short-keys.json",
        R"({"AESKey": {"key": "k", "iv": "i"}, "DESKey": {"key": "12345678", "iv": "87654321"}})");
  EXPECT_EQ(Tool("encrypt --keys " + Path("short-keys.json") + " " + Path("config.json") + " " +
                 Path("y"))
                .exitCode,
            1);
}

TEST_F(AssetToolTest, LintFindsEachKindOfTableFault) {
  struct Case {
    const char* name;
    const char* uiPrefabText;
    const char* clientScriptText;
    int exitCode;
  };
  // Doubled braces are literal text and pass, while "{0" opens a placeholder that never closes.
  const Case cases[] = {
      {"clean", R"({"A": "a {0}", "B": "{{literal}}$$$"})", R"({"C": "c"})", 0},
      {"number value", R"({"A": 3})", R"({})", 1},
      {"key in two tables", R"({"A": "a"})", R"({"A": "again"})", 1},
      {"stray brace", R"({"A": "a {0"})", R"({})", 1},
      {"not an object", R"(["A"])", R"({})", 1},
  };
  for (const Case& c : cases) {
    // The address difference is the case's index, giving "assets-0", "assets-1" and so on, so no
    // case sees the tables of another.
    const std::string root = std::string("assets-") + std::to_string(&c - cases);
    Write(root + "/en/UIPrefabText.json", c.uiPrefabText);
    Write(root + "/en/ClientScriptText.json", c.clientScriptText);
    Write(root + "/en/KavoText.json", "{}");
    EXPECT_EQ(Tool("lint " + Path(root)).exitCode, c.exitCode) << c.name;
  }
}

// Runs on the real assets and needs no folder. The expected line holds the number of languages, so
// adding one means changing it.
TEST(AssetTool, PackagedTextTablesAreClean) {
  const ToolResult result = RunTool(std::string(XQ_ASSETTOOL_PATH) + " lint " + XQ_ASSETS_DIR);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "text tables of 4 languages are clean\n");
}

}  // namespace
}  // namespace xq::test
