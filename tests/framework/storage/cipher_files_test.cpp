#include "framework/storage/cipher_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "framework/storage/cipher_settings.h"
#include "framework/storage/file_bytes.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

class CipherFilesTest : public ::testing::Test {
 protected:
  CipherFilesTest()
      : dir_(fs::temp_directory_path() / ("cipher-files-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~CipherFilesTest() override {
    CipherSettings::Install(std::nullopt);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  const CipherKey aes_{"0123456789abcdef", "fedcba9876543210"};
  const CipherKey des_{"12345678", "87654321"};
};

TEST_F(CipherFilesTest, FilesHoldBase64CipherTextAndReadBack) {
  ASSERT_TRUE(DESFileUtil::Write(dir_ / "ClientConfig", "hello", des_));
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
  EXPECT_FALSE(DESFileUtil::DefaultEncrypt(dir_ / "plain.json", dir_ / "enc"));
  EXPECT_FALSE(fs::exists(dir_ / "enc"));

  CipherSettings::Install(CipherSettings{aes_, des_});
  ASSERT_TRUE(DESFileUtil::DefaultEncrypt(dir_ / "plain.json", dir_ / "enc"));
  ASSERT_TRUE(DESFileUtil::DefaultDecrypt(dir_ / "enc", dir_ / "back.json"));
  EXPECT_EQ(ReadFileBytes(dir_ / "back.json"), R"({"Log":true})");
  EXPECT_TRUE(DESFileUtil::DefaultWrite(dir_ / "idx", "x"));
  EXPECT_EQ(DESFileUtil::DefaultRead(dir_ / "idx"), "x");
  EXPECT_FALSE(
      DESFileUtil::DefaultDecrypt(dir_ / "plain.json", dir_ / "never"));  // not cipher text
  EXPECT_FALSE(fs::exists(dir_ / "never"));
}

}  // namespace
}  // namespace xq
