/*
 * Checks CacheFile, which saves, reads and deletes files by paths relative to one root folder. The
 * fixture puts the root inside a temporary folder and captures the log, because the outcomes
 * differ in what they log: a missing file is quiet, while a refused path or a failed write is an
 * error. The last test uses the root of a running world instead.
 */
#include "framework/storage/cache_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/core/log.h"
#include "runtime/testing/test_world.h"
#include "tests/support/files/temp_folder.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

class CacheFileTest : public ::testing::Test {
 protected:
  // The inner parentheses hold one comma expression that creates the folder and then yields its
  // path, so the root exists before cache_ is built. It may use root_ because that is declared
  // earlier. The sink is set in the body, once log_ exists.
  CacheFileTest() : cache_((fs::create_directories(root_ / "root"), root_ / "root")) {
    previous_ = rt::Log::SetSink(log_);
  }
  // Puts back the earlier sink, so later tests do not log into this one's capture.
  ~CacheFileTest() override { rt::Log::SetSink(previous_); }

  const test::TempFolder folder_{"cache-test"};
  const fs::path root_ = folder_.path();
  CacheFile cache_;
  std::shared_ptr<rt::CaptureSink> log_ = std::make_shared<rt::CaptureSink>();
  std::shared_ptr<rt::LogSink> previous_;
};

TEST_F(CacheFileTest, SaveMakesMissingFoldersAndReplacesTheFile) {
  EXPECT_FALSE(cache_.IsDirExist("Activity"));
  ASSERT_TRUE(cache_.Save("Activity/zh/3.json", "first"));
  EXPECT_TRUE(cache_.IsDirExist("Activity/zh"));
  EXPECT_TRUE(cache_.IsFileExist("Activity/zh/3.json"));
  ASSERT_TRUE(cache_.Save("Activity/zh/3.json", "象棋"));
  EXPECT_EQ(cache_.Read("Activity/zh/3.json"), "象棋");
  // The length is given because a zero byte would end a plain literal. The two bytes must come
  // back unchanged, though they are not valid UTF-8.
  EXPECT_TRUE(cache_.Save("bytes", std::string("\0\xff", 2)));
  EXPECT_EQ(cache_.Read("bytes"), std::string("\0\xff", 2));
  EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(CacheFileTest, MissingFilesAndDeletions) {
  EXPECT_EQ(cache_.Read("none.json"), std::nullopt);
  EXPECT_TRUE(log_->Lines().empty());  // a missing file is not a failure
  // A file that is already gone counts as deleted, but a missing folder gives false. Neither is
  // logged.
  EXPECT_TRUE(cache_.DeleteFile("none.json"));
  EXPECT_FALSE(cache_.DeleteDir("none"));

  ASSERT_TRUE(cache_.Save("Activity/en/1.json", "x"));
  ASSERT_TRUE(cache_.Save("Activity/en/2.json", "y"));
  EXPECT_FALSE(cache_.DeleteFile("Activity/en"));  // a folder is not a file
  EXPECT_TRUE(cache_.DeleteFile("Activity/en/1.json"));
  EXPECT_FALSE(cache_.IsFileExist("Activity/en/1.json"));
  // The folder still holds en/2.json, so deletion takes the contents along.
  EXPECT_TRUE(cache_.DeleteDir("Activity"));
  EXPECT_FALSE(cache_.IsDirExist("Activity"));
  EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(CacheFileTest, PathsOutsideTheRootAreRefused) {
  std::ofstream(root_ / "outside.txt") << "keep";
  // The second path leaves the root only once its dots are resolved. An absolute path would
  // replace the root when joined to it. The empty path and a/.. name the root itself, where
  // DeleteDir would remove the whole cache.
  for (const char* path : {"../outside.txt", "a/../../outside.txt", "/tmp/x", "", "..", "a/.."}) {
    // Cleared so that each path must log its own refusal.
    log_->Clear();
    EXPECT_FALSE(cache_.Save(path, "overwrite")) << path;
    EXPECT_EQ(cache_.Read(path), std::nullopt) << path;
    EXPECT_FALSE(cache_.DeleteFile(path)) << path;
    EXPECT_FALSE(cache_.DeleteDir(path)) << path;
    EXPECT_TRUE(log_->Has("refused", rt::LogLevel::Error)) << path;
  }
  std::ifstream in(root_ / "outside.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
  EXPECT_TRUE(fs::exists(root_ / "root"));
}

TEST_F(CacheFileTest, UnwritableTargetFailsWithALog) {
  ASSERT_TRUE(cache_.Save("taken/file", "x"));
  EXPECT_FALSE(cache_.Save("taken/file/child", "y"));  // "taken/file" is a file, not a folder
  EXPECT_TRUE(log_->Has("[CacheFile]", rt::LogLevel::Error));
  // The failed save must leave the file that stood in its way as it was.
  EXPECT_EQ(cache_.Read("taken/file"), "x");
}

}  // namespace
}  // namespace xq

namespace xq {
namespace {

TEST(CacheFile, PersistentRootIsTheWorldsDataFolder) {
  rt::test::World world;
  ASSERT_TRUE(CacheFile::Persistent().Save("Activity/zh/1.json", "x"));
  // Looks through the world's own path, not through CacheFile, to pin down where the root lies.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(world.dataPath()) /
                                               "Activity/zh/1.json"));
}

}  // namespace
}  // namespace xq
