#include <gtest/gtest.h>

#include <string>

#include "tests/support/tool/run_tool.h"

namespace xq::test {
namespace {

std::string Crypt(const std::string& args) { return std::string(XQ_CRYPT_PATH) + " " + args; }

TEST(CryptCli, ReproducesKnownVectorsAndInvertsThem) {
  struct Case {
    std::string encode;  // arguments before the text
    std::string decode;
    std::string plain;
    std::string cipher;
  };
  const Case cases[] = {
      {"aes-enc --key 0123456789abcdef --iv fedcba9876543210", "aes-dec --key 0123456789abcdef --iv fedcba9876543210",
       "hello", "HtsO5gRwNQBua8vlXwDMMQ=="},
      {"aes-enc --key 0123456789abcdef0123456789abcdef --iv fedcba9876543210",
       "aes-dec --key 0123456789abcdef0123456789abcdef --iv fedcba9876543210", "0123456789abcdef",
       "9E7Ti56IJCxF5VJXx8nSSQ=="},
      {"des-enc --key 12345678 --iv 87654321", "des-dec --key 12345678 --iv 87654321", R"({"TVMode":false})",
       "Z5lhrqC2J37qLoBKMRZOQve03HOjn3EW"},
      {"md5", "", "lang", "7572559ca86e781ba8fe8073a0b725c6"},
      {"base64-enc", "base64-dec", "象棋", "6LGh5qOL"},
  };
  for (const Case& c : cases) {
    const ToolResult encoded = RunTool(Crypt(c.encode + " " + ShellQuote(c.plain)));
    EXPECT_EQ(encoded.exitCode, 0) << c.encode;
    EXPECT_EQ(encoded.out, c.cipher + "\n") << c.encode;
    if (c.decode.empty()) continue;
    // Deciphering reads standard input too, and writes the bytes without a newline.
    const ToolResult decoded = RunTool("printf '%s\\n' " + ShellQuote(c.cipher) + " | " + Crypt(c.decode));
    EXPECT_EQ(decoded.exitCode, 0) << c.decode;
    EXPECT_EQ(decoded.out, c.plain) << c.decode;
  }
}

TEST(CryptCli, BadInputAndBadUsageFailWithoutOutput) {
  struct Case {
    std::string args;
    int exitCode;
  };
  const Case cases[] = {
      {"aes-dec --key 0123456789abcdef --iv fedcba9876543210 not-base64!", 1},
      {"des-dec --key 12345678 --iv 87654321 HtsO5gRwNQBua8vlXwDMMQ==", 1},
      {"aes-enc --key short --iv fedcba9876543210 x", 1},
      {"aes-enc x", 2},
      {"rot13 x", 2},
      {"", 2},
  };
  for (const Case& c : cases) {
    const ToolResult result = RunTool(Crypt(c.args) + " 2>/dev/null");
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(result.out, "") << c.args;
  }
}

}  // namespace
}  // namespace xq::test
