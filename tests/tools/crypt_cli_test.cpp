/*
 * Drives the command-line cipher tool through the shell and checks its output and exit codes.
 * Fixed pairs of plain and cipher text are run in both directions, and keys may come from the
 * arguments or from a key file. Exit code 1 stands for bad data or bad keys and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"
#include "tests/support/tool/run_tool.h"

namespace xq::test {
namespace {

// The arguments go to the shell as written, so callers quote the text themselves and may add
// redirections or pipes.
std::string Crypt(const std::string& args) {
  return std::string(XQ_CRYPT_PATH) + " " + args;
}

TEST(CryptCli, ReproducesKnownVectorsAndInvertsThem) {
  struct Case {
    std::string encode;  // arguments before the text
    std::string decode;
    std::string plain;
    std::string cipher;
  };
  const Case cases[] = {
      {"aes-enc --key 0123456789abcdef --iv fedcba9876543210",
       "aes-dec --key 0123456789abcdef --iv fedcba9876543210", "hello", "HtsO5gRwNQBua8vlXwDMMQ=="},
      {"aes-enc --key 0123456789abcdef0123456789abcdef --iv fedcba9876543210",
       "aes-dec --key 0123456789abcdef0123456789abcdef --iv fedcba9876543210", "0123456789abcdef",
       "9E7Ti56IJCxF5VJXx8nSSQ=="},
      {"des-enc --key 12345678 --iv 87654321", "des-dec --key 12345678 --iv 87654321",
       R"({"TVMode":false})", "Z5lhrqC2J37qLoBKMRZOQve03HOjn3EW"},
      {"md5", "", "lang", "7572559ca86e781ba8fe8073a0b725c6"},
      {"base64-enc", "base64-dec", "象棋", "6LGh5qOL"},
  };
  for (const Case& c : cases) {
    // Quoting matters for the JSON case, whose braces and double quotes the shell would otherwise
    // interpret.
    const ToolResult encoded = RunTool(Crypt(c.encode + " " + ShellQuote(c.plain)));
    EXPECT_EQ(encoded.exitCode, 0) << c.encode;
    EXPECT_EQ(encoded.out, c.cipher + "\n") << c.encode;
    // A digest such as md5 has no way back, so its decode command is left empty.
    if (c.decode.empty()) continue;
    // Deciphering reads standard input too, and writes the bytes without a newline.
    const ToolResult decoded =
        RunTool("printf '%s\\n' " + ShellQuote(c.cipher) + " | " + Crypt(c.decode));
    EXPECT_EQ(decoded.exitCode, 0) << c.decode;
    EXPECT_EQ(decoded.out, c.plain) << c.decode;
  }
}

TEST(CryptCli, BadInputAndBadUsageFailWithoutOutput) {
  struct Case {
    std::string args;
    int exitCode;
  };
  // The DES case gets Base64 that decodes to 16 bytes, two full DES blocks. Its length is
  // therefore fine, and the fault has to be found in the deciphered result. The usage cases lack
  // keys, name an unknown command or give no command.
  const Case cases[] = {
      {"aes-dec --key 0123456789abcdef --iv fedcba9876543210 not-base64!", 1},
      {"des-dec --key 12345678 --iv 87654321 HtsO5gRwNQBua8vlXwDMMQ==", 1},
      {"aes-enc --key short --iv fedcba9876543210 x", 1},
      {"aes-enc x", 2},
      {"rot13 x", 2},
      {"", 2},
  };
  for (const Case& c : cases) {
    // With error text dropped, empty output proves that no partial result was printed.
    const ToolResult result = RunTool(Crypt(c.args) + " 2>/dev/null");
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(result.out, "") << c.args;
  }
}

// Keys given on the command line are visible to every process of the machine; the
// deployment's key file keeps them off it.
TEST(CryptCli, TakesKeysFromTheDeploymentKeyFile) {
  const TempFolder dir("crypt-keys");
  dir.Write("keys.json", TestCipherKeysJson());
  // The word "secret" is a marker: the loop below looks for it in whatever the tool prints when it
  // refuses the file.
  dir.Write("short.json",
            R"({"AESKey": {"key": "secret", "iv": "x"}, "DESKey": {"key": "1", "iv": "2"}})");
  const std::string keys = " --keys " + (dir / "keys.json").string();
  struct Case {
    std::string args;
    int exitCode;
    std::string out;
  };
  // The cipher text for "hello" under AES is the same one the command-line keys give above. Naming
  // a key file and keys together is a usage error, so neither source silently wins.
  const Case cases[] = {
      {"aes-enc" + keys + " hello", 0, "HtsO5gRwNQBua8vlXwDMMQ==\n"},
      {"aes-dec" + keys + " HtsO5gRwNQBua8vlXwDMMQ==", 0, "hello"},
      {"des-enc" + keys + " hello", 0, "9GxQvERTbMU=\n"},
      {"des-dec" + keys + " 9GxQvERTbMU=", 0, "hello"},
      {"aes-enc --keys " + (dir / "short.json").string() + " hello", 1, ""},
      {"aes-enc --keys " + (dir / "missing.json").string() + " hello", 1, ""},
      {"aes-enc" + keys + " --key 0123456789abcdef --iv fedcba9876543210 hello", 2,
       ""},  // one source of keys
  };
  for (const Case& c : cases) {
    // Error text is merged into the output here. Failures can then be searched for the key, and a
    // success must print its result and nothing else.
    const ToolResult result = RunTool(Crypt(c.args) + " 2>&1");
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args;
    if (c.exitCode == 0) {
      EXPECT_EQ(result.out, c.out) << c.args;
    } else {
      EXPECT_EQ(result.out.find("secret"), std::string::npos) << "a key reached the error text";
    }
  }
}

}  // namespace
}  // namespace xq::test
