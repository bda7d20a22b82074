#include "framework/storage/file_bytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/storage/cipher_files.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
 protected:
  FileBytesTest()
      : dir_(fs::temp_directory_path() /
             ("file-bytes-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "empty", std::ios::binary);
    std::ofstream(dir_ / "bytes", std::ios::binary) << std::string("a\0\xff", 3);
  }
  ~FileBytesTest() override { fs::remove_all(dir_); }

  fs::path dir_;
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
  EXPECT_EQ(DESFileUtil::Read(dir_ / "folder", {"12345678", "87654321"}), std::nullopt);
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
