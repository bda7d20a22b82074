/*
 * Checks the helpers that encrypt files on writing and decrypt them on reading, with DES and AES.
 * The files hold the cipher bytes as Base64 text, and a missing file or a wrong key reads as
 * nullopt. Keys are passed in, or for the Default forms taken from CipherSettings, which is shared
 * by the process.
 */
#include "framework/storage/cipher_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/storage/cipher_settings.h"
#include "framework/storage/file_bytes.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

class CipherFilesTest : public ::testing::Test {
 protected:
  // Installed keys would outlast the test, and DefaultFormsNeedInstalledKeys has to start without
  // them.
  ~CipherFilesTest() override { CipherSettings::Install(std::nullopt); }
  const test::TempFolder folder_{"cipher-files"};
  const fs::path dir_ = folder_.path();
  const CipherKey& aes_ = test::kTestAesKey;
  const CipherKey& des_ = test::kTestDesKey;
};

TEST_F(CipherFilesTest, FilesHoldBase64CipherTextAndReadBack) {
  ASSERT_TRUE(DESFileUtil::Write(dir_ / "ClientConfig", "hello", des_));
  // A fixed text pins the format: a round trip alone would still pass if writing and reading
  // changed together. Its 12 characters decode to 8 bytes, one DES block holding the five letters
  // and padding.
  EXPECT_EQ(ReadFileBytes(dir_ / "ClientConfig"), "9GxQvERTbMU=");
  EXPECT_EQ(DESFileUtil::Read(dir_ / "ClientConfig", des_), "hello");
  EXPECT_EQ(DESFileUtil::Read(dir_ / "ClientConfig", {"abcdefgh", "87654321"}), std::nullopt);

  ASSERT_TRUE(AESFileUtil::WriteAllText(dir_ / "a", "hello", aes_));
  EXPECT_EQ(ReadFileBytes(dir_ / "a"), "HtsO5gRwNQBua8vlXwDMMQ==");
  EXPECT_EQ(AESFileUtil::ReadAllText(dir_ / "a", aes_), "hello");
  ASSERT_TRUE(AESFileUtil::WriteAllBytes(dir_ / "b", std::string("\x01\xfe", 2), aes_));
  EXPECT_EQ(AESFileUtil::ReadAllBytes(dir_ / "b", aes_), std::string("\x01\xfe", 2));
  EXPECT_EQ(AESFileUtil::ReadAllText(dir_ / "missing", aes_), std::nullopt);
}

TEST_F(CipherFilesTest, DefaultFormsNeedInstalledKeys) {
  ASSERT_TRUE(WriteFileReplacing(dir_ / "plain.json", R"({"Log":true})"));
  // Without keys the call must fail and leave no target file behind.
  EXPECT_FALSE(DESFileUtil::DefaultEncrypt(dir_ / "plain.json", dir_ / "enc"));
  EXPECT_FALSE(fs::exists(dir_ / "enc"));

  CipherSettings::Install(test::TestCipherSettings());
  ASSERT_TRUE(DESFileUtil::DefaultEncrypt(dir_ / "plain.json", dir_ / "enc"));
  ASSERT_TRUE(DESFileUtil::DefaultDecrypt(dir_ / "enc", dir_ / "back.json"));
  EXPECT_EQ(ReadFileBytes(dir_ / "back.json"), R"({"Log":true})");
  EXPECT_TRUE(DESFileUtil::DefaultWrite(dir_ / "idx", "x"));
  EXPECT_EQ(DESFileUtil::DefaultRead(dir_ / "idx"), "x");
  // The JSON text is not Base64, so it cannot be deciphered, and again no target may appear.
  EXPECT_FALSE(
      DESFileUtil::DefaultDecrypt(dir_ / "plain.json", dir_ / "never"));  // not cipher text
  EXPECT_FALSE(fs::exists(dir_ / "never"));
}

}  // namespace
}  // namespace xq
