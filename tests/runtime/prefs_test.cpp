/*
 * Checks that preferences last from one World to the next and that a failed write or a damaged
 * file leaves the store in a known state. PlayerPrefs acts on the running World, whose entries
 * live in prefs.json in its data folder. Opening a separate PrefsStore on the same file shows what
 * has really reached the disk.
 */
#include "runtime/core/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/testing/test_world.h"
#include "tests/support/files/temp_folder.h"

namespace rt::testing {
namespace {

TEST(PlayerPrefs, EntriesWrittenByOneWorldAreReadByTheNext) {
  const xq::test::TempFolder data("rt-prefs");
  {
    // The scope ends the first World before the second one opens the same folder, so the values
    // read below must come from the file.
    rt::test::World w({.data = data.path().string()});
    PlayerPrefs::SetInt("count", 7);
    PlayerPrefs::SetFloat("volume", 0.1f);
    // Quotes and non-ASCII text have to survive being written to JSON and read back.
    PlayerPrefs::SetString("lang", "象棋 \"zh\"");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
  }
  rt::test::World w({.data = data.path().string()});
  EXPECT_EQ(PlayerPrefs::GetInt("count"), 7);
  // The comparison is exact, so the file must keep enough digits to restore the same float.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "象棋 \"zh\"");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_TRUE(PlayerPrefs::HasKey("count"));
}

TEST(PlayerPrefs, ReadingAsAnotherTypeGivesTheFallback) {
  rt::test::World w;
  PlayerPrefs::SetInt("n", 7);
  PlayerPrefs::SetString("s", "abc");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Nothing is converted between types: the int 7 read as a float gives the fallback -1, and read
  // as a string gives "fallback". A wrong type looks the same to the caller as a missing key.
  const Case cases[] = {
      {"n", 7, -1, "fallback"},
      {"s", -1, -1, "abc"},
      {"missing", -1, -1, "fallback"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1), c.asFloat) << c.key;
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "fallback"), c.asString) << c.key;
  }
  PlayerPrefs::SetString("n", "now text");  // a new type replaces the old
  EXPECT_EQ(PlayerPrefs::GetInt("n", 5), 5);
}

TEST(PlayerPrefs, EveryChangeIsOnDiskAtOnce) {
  rt::test::World w;
  const auto file = std::filesystem::path(w.dataPath()) / "prefs.json";
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(PrefsStore(file).GetInt("a", 0), 1);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PrefsStore(file).HasKey("a"));
  // Writes go through a temporary file, which must not be left behind once the change is done.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(PlayerPrefs, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const xq::test::TempFolder data("rt-prefs");
  const auto file = std::filesystem::path(data.path()) / "prefs.json";
  // The text starts with a well-formed entry and then breaks off. Nothing is salvaged from it: "a"
  // reads as the fallback 9 and not as 1.
  std::ofstream(file) << "{\"a\": {\"int\": 1}, broken";
  rt::test::World w({.data = data.path().string()});
  EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
  EXPECT_TRUE(w.HasLog("is unreadable", LogLevel::Error));
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
  // Setting the damaged file aside frees its name, so the new store can save as usual.
  PlayerPrefs::SetInt("b", 2);
  EXPECT_EQ(PrefsStore(file).GetInt("b", 0), 2);
}

TEST(PlayerPrefs, FailedWriteThrowsAndKeepsTheOldValue) {
  const xq::test::TempFolder data("rt-prefs");
  const auto file = std::filesystem::path(data.path()) / "prefs.json";
  PrefsStore store(file);
  store.SetInt("a", 1);
  // A folder where the temporary file must go makes every write fail.
  std::filesystem::create_directory(file.string() + ".tmp");
  EXPECT_THROW(store.SetInt("a", 2), std::runtime_error);
  EXPECT_THROW(store.SetInt("new", 2), std::runtime_error);
  // A failed write changes neither side: memory still holds 1 and has no "new" key, and the file
  // still reads 1.
  EXPECT_EQ(store.GetInt("a", 0), 1);
  EXPECT_FALSE(store.HasKey("new"));
  EXPECT_EQ(PrefsStore(file).GetInt("a", 0), 1);
}

}  // namespace
}  // namespace rt::testing
