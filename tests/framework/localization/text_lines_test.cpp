/*
 * Checks the free functions that turn $$$ into line breaks and back, and the one that finds
 * Chinese characters.
 */
#include <gtest/gtest.h>

#include "framework/localization/text_lines.h"

namespace xq {
namespace {

TEST(TextLines, LineBreaksRoundTrip) {
  EXPECT_EQ(RecoverNewLine("A$$$B"), "A\r\nB");
  EXPECT_EQ(RecoverNewLine("$$$$"), "\r\n$");
  EXPECT_EQ(ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
  // The round trip starts from stored text: a bare \n would come back as \r\n.
  for (const char* text : {"", "plain", "A$$$B", "$$$x$$$$$$", "一$$$二"}) {
    EXPECT_EQ(ReplaceNewLine(RecoverNewLine(text)), text);
  }
}

TEST(TextLines, FindsChineseCharacters) {
  EXPECT_TRUE(ContainChinese("abc一"));     // U+4E00
  EXPECT_TRUE(ContainChinese("龥"));        // U+9FA5
  EXPECT_FALSE(ContainChinese("龦"));       // U+9FA6, past the range
  EXPECT_FALSE(ContainChinese("Xin chào"));
  EXPECT_FALSE(ContainChinese("。"));       // punctuation is outside the range
}

}  // namespace
}  // namespace xq
