/*
 * Checks the reading of the JSON file that holds the AES and DES keys, and the choice of its path.
 * Read gives both keys with their ivs, or nullopt and an error text that names the faulty entry
 * without quoting its values. Locate prefers the path in an environment variable to the data
 * folder.
 */
#include "framework/storage/cipher_settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

TEST(CipherSettingsFile, ReadsValidFilesAndNamesTheFaultOfOthers) {
  const test::TempFolder folder("cipher-settings");
  const fs::path file = folder / "keys.json";
  struct Case {
    std::string text;
    const char* error;  // empty: reads
  };
  // The third case's key has 16 characters, as many as the valid one; its iv of one character is
  // at fault.
  const Case cases[] = {
      {test::TestCipherKeysJson(), ""},
      {R"({"AESKey":{"key":"0123456789abcdef","iv":"fedcba9876543210"}})", "DESKey needs"},
      {R"({"AESKey":{"key":"secret-but-short","iv":"x"},"DESKey":{"key":"12345678","iv":"87654321"}})",
       "AESKey needs a key"},
      {R"({"AESKey":{"key":"0123456789abcdef","iv":"fedcba9876543210"},"DESKey":{"key":"123","iv":"87654321"}})",
       "DESKey needs a key and an iv"},
      {R"({"AESKey":{"key":1,"iv":"fedcba9876543210"},"DESKey":{"key":"12345678","iv":"87654321"}})",
       "AESKey needs"},
      {"[1]", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // Read opens the file.
    std::ofstream(file, std::ios::trunc) << c.text;
    std::string error;
    const auto settings = CipherSettingsFile::Read(file, error);
    if (*c.error == '\0') {
      ASSERT_TRUE(settings) << error;
      EXPECT_EQ(settings->aes.key, test::kTestAesKey.key);
      EXPECT_EQ(settings->des.iv, test::kTestDesKey.iv);
    } else {
      EXPECT_FALSE(settings) << c.text;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // The word occurs only in the key of the third case, so finding it would mean the message
      // quotes the file.
      EXPECT_EQ(error.find("secret"), std::string::npos) << "a key reached the error text";
    }
  }
  fs::remove(file);
  std::string error;
  EXPECT_FALSE(CipherSettingsFile::Read(file, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Reads the real deployment file, so a mistake in it fails here and not at start.
TEST(CipherSettingsFile, DeploymentFileIsValid) {
  std::string error;
  EXPECT_TRUE(
      CipherSettingsFile::Read(fs::path(XQ_DEPLOY_DIR) / CipherSettingsFile::kFileName, error))
      << error;
}

// The variable is cleared first, as the shell running the tests may have set it, and again at the
// end, as it would otherwise stay set for later tests in the process.
TEST(CipherSettingsFile, EnvironmentNamesTheFileElseTheDataFolder) {
  ::unsetenv(CipherSettingsFile::kPathVariable);
  EXPECT_EQ(CipherSettingsFile::Locate("/opt/xq/data"), fs::path("/opt/xq/data/CipherKeys.json"));
  ::setenv(CipherSettingsFile::kPathVariable, "/etc/xq/keys.json", 1);
  EXPECT_EQ(CipherSettingsFile::Locate("/opt/xq/data"), fs::path("/etc/xq/keys.json"));
  ::unsetenv(CipherSettingsFile::kPathVariable);
}

}  // namespace
}  // namespace xq
