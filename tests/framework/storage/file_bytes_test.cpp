#include "framework/storage/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "framework/storage/cipher_files.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
 protected:
  FileBytesTest() {
    fs::create_directories(dir_ / "folder");
    folder_.Write("empty", "");
    folder_.Write("bytes", std::string("a\0\xff", 3));
  }

  const test::TempFolder folder_{"file-bytes"};
  const fs::path dir_ = folder_.path();
};

TEST_F(FileBytesTest, ReadsWholeFilesAndNothingElse) {
  struct Case {
    const char* name;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"bytes", std::string("a\0\xff", 3)},
      {"empty", std::string()},
      {"missing", std::nullopt},
      {"folder", std::nullopt},  // a folder opens for reading on Linux but has no content
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFileBytes(dir_ / c.name), c.expected) << c.name;
  // The cipher files read through it: a folder where a file should be is just unreadable.
  EXPECT_EQ(DESFileUtil::Read(dir_ / "folder", test::kTestDesKey), std::nullopt);
}

TEST_F(FileBytesTest, ReplacingWriteLeavesOnlyTheNewFile) {
  ASSERT_TRUE(WriteFileReplacing(dir_ / "bytes", "new"));
  EXPECT_EQ(ReadFileBytes(dir_ / "bytes"), "new");
  EXPECT_FALSE(fs::exists(dir_ / "bytes.part"));
  EXPECT_FALSE(WriteFileReplacing(dir_ / "no-such-folder" / "x", "y"));
  EXPECT_FALSE(WriteFileReplacing(dir_ / "folder", "y"));  // a folder is not replaced by a file
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_FALSE(fs::exists(dir_ / "folder.part"));
}

}  // namespace
}  // namespace xq
