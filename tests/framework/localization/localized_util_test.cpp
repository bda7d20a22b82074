/*
 * Checks LocalizedUtil's conversion between the stored $$$ marker and line breaks, and its test
 * for Chinese characters; neither needs a loaded dictionary.
 */
#include "framework/localization/localized_util.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// Markers are matched from the left, so $$$$ is a break and a spare $. A \r\n pair becomes one
// marker, not two.
TEST(LocalizedUtil, LineBreaksRoundTrip) {
  EXPECT_EQ(LocalizedUtil::RecoverNewLine("A$$$B"), "A\r\nB");
  EXPECT_EQ(LocalizedUtil::RecoverNewLine("$$$$"), "\r\n$");
  EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
  for (const char* text : {"", "plain", "A$$$B", "$$$x$$$$$$", "一$$$二"}) {
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine(LocalizedUtil::RecoverNewLine(text)), text);
  }
}

TEST(LocalizedUtil, FindsChineseCharacters) {
  EXPECT_TRUE(LocalizedUtil::ContainChinese("abc一"));  // U+4E00
  EXPECT_TRUE(LocalizedUtil::ContainChinese("龥"));     // U+9FA5
  EXPECT_FALSE(LocalizedUtil::ContainChinese("龦"));    // U+9FA6, past the range
  EXPECT_FALSE(LocalizedUtil::ContainChinese("Xin chào"));
  EXPECT_FALSE(LocalizedUtil::ContainChinese("。"));  // punctuation is outside the range
}

}  // namespace
}  // namespace xq
