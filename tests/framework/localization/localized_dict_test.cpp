/*
 * Checks the dictionary behind LocalizedUtil. AddTable reads a JSON object of keys and texts into
 * one shared dictionary; the LocalizedUtil calls then look up a key, fill its places and turn $$$
 * into line breaks. A failed lookup still gives something to show, the key or the unformatted
 * text, and logs an error. Because the dictionary outlives a test, the fixture unloads it before
 * and after.
 */
#include "framework/localization/localized_dict.h"

#include <gtest/gtest.h>

#include "framework/localization/localized_util.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

class LocalizedDictTest : public ::testing::Test {
 protected:
  LocalizedDictTest() { LocalizedDict::Ins().UnLoad(); }
  ~LocalizedDictTest() override { LocalizedDict::Ins().UnLoad(); }
  rt::test::World world;  // captures the log
};

TEST_F(LocalizedDictTest, LooksUpFormatsAndBreaksLines) {
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("ClientScriptText", R"({
      "LINES": "A$$$B", "WIN": "赢了{0}金币", "TWO": "{1}-{0}", "BRACES": "{{0}}", "EMPTY": ""})"));
  struct Case {
    std::string got;
    std::string expected;
  };
  // The same text reads differently with and without arguments: BRACES given 1 is formatted and
  // its doubled braces become single, but without arguments it comes back as stored.
  const Case cases[] = {
      {LocalizedUtil::t("LINES"), "A\r\nB"},    {LocalizedUtil::t("WIN", 3), "赢了3金币"},
      {LocalizedUtil::t("WIN"), "赢了{0}金币"},  // no arguments: no formatting
      {LocalizedUtil::T("TWO", "a", 2), "2-a"}, {LocalizedUtil::ToLocalized("BRACES", 1), "{0}"},
      {LocalizedUtil::t("BRACES"), "{{0}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_TRUE(world.Logs().empty());
}

TEST_F(LocalizedDictTest, MissingOrEmptyTextShowsTheKeyAndLogs) {
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("ClientScriptText", R"({"EMPTY": ""})"));
  for (const char* key : {"EMPTY", "NO_SUCH_KEY"}) {
    EXPECT_EQ(LocalizedUtil::t(key), key);
    EXPECT_TRUE(
        world.HasLog(std::string("没有找到相应的本地化字符串:") + key, rt::LogLevel::Error));
  }
}

// Formatting gives nothing for either text, as {1} has no argument when only one is passed and
// STRAY has a lone brace. The line break is still restored in the fallback.
TEST_F(LocalizedDictTest, MalformedFormatReturnsTheTextUnformatted) {
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("ClientScriptText",
                                            R"({"BAD": "x {1} y$$$z", "STRAY": "a } b"})"));
  EXPECT_EQ(LocalizedUtil::t("BAD", 5), "x {1} y\r\nz");
  EXPECT_EQ(LocalizedUtil::t("STRAY", 5), "a } b");
  EXPECT_TRUE(world.HasLog("本地化字符串格式错误:BAD", rt::LogLevel::Error));
  EXPECT_TRUE(world.HasLog("本地化字符串格式错误:STRAY", rt::LogLevel::Error));
}

TEST_F(LocalizedDictTest, LaterTablesReplaceKeysAndBadTablesAddNothing) {
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("UIPrefabText", R"({"K": "first", "L": "kept"})"));
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("ClientScriptText", R"({"K": "second"})"));
  EXPECT_EQ(LocalizedUtil::t("K"), "second");
  EXPECT_TRUE(world.HasLog("发现重复的keyK,将替换该key对应的值", rt::LogLevel::Error));

  // A table is taken whole or not at all: the number under N spoils this one, so its valid entry
  // for L must not replace "kept".
  EXPECT_FALSE(LocalizedDict::Ins().AddTable("KavoText", R"({"L": "lost", "N": 3})"));
  EXPECT_FALSE(LocalizedDict::Ins().AddTable("KavoText", "[1, 2]"));
  EXPECT_FALSE(LocalizedDict::Ins().AddTable("KavoText", "{\"L\": "));
  EXPECT_EQ(LocalizedUtil::t("L"), "kept");
  // K and L remain: the replaced key counts once and N was not added.
  EXPECT_EQ(LocalizedDict::Ins().Count(), 2u);

  LocalizedDict::Ins().UnLoad();
  EXPECT_EQ(LocalizedUtil::t("K"), "K");
}

}  // namespace
}  // namespace xq
