// The account pass's input rules, matched on whole texts of characters.
#include <gtest/gtest.h>

#include <string>

#include "core/account/kv_pass_ui.h"
#include "framework/ui/widgets/code_point_pattern.h"

namespace xq {
namespace {

struct Case {
  const char* pattern;
  std::string text;
  bool passes;
};

TEST(AccountPassPatterns, MatchWholeTextsOfCharacters) {
  const Case cases[] = {
      {KVPassUI::kRegisterName, "abc_12", true},
      {KVPassUI::kRegisterName, "A234567890123456", true},    // 16
      {KVPassUI::kRegisterName, "abcde", false},              // 5
      {KVPassUI::kRegisterName, "A2345678901234567", false},  // 17
      {KVPassUI::kRegisterName, "abc-def", false},
      {KVPassUI::kRegisterName, "abcdef\n", false},
      {KVPassUI::kRegisterName, "名字名字名字", false},
      {KVPassUI::kRegisterPassword, "abcdef", true},
      {KVPassUI::kRegisterPassword, "a+b.c,<>?", true},
      // "=-_" is the range from "=" to "_": capitals, "@", "[", "\", "]" and "^" with them.
      {KVPassUI::kRegisterPassword, "@[\\]^_=>", true},
      {KVPassUI::kRegisterPassword, "abc-def", false},  // "-" itself is outside the range
      {KVPassUI::kRegisterPassword, "abc de", false},
      {KVPassUI::kRegisterPassword, "abc{de", false},
      {KVPassUI::kRegisterPassword, "abcde", false},
      {KVPassUI::kRegisterPassword, "abcdefghijklmnopq", false},
      {KVPassUI::kCardName, "张三", true},
      {KVPassUI::kCardName, "欧阳·娜娜", true},
      {KVPassUI::kCardName, "s张", true},  // the letter s is in the class as written
      {KVPassUI::kCardName, "张", false},
      {KVPassUI::kCardName, "Zhang San", false},
      // Twenty characters pass and twenty-one do not, though each takes three bytes.
      {KVPassUI::kCardName, "一二三四五六七八九十一二三四五六七八九十", true},
      {KVPassUI::kCardName, "一二三四五六七八九十一二三四五六七八九十一", false},
      {KVPassUI::kCardName, "张\xff", false},
      {KVPassUI::kCardID, "110105194912310021", true},
      {KVPassUI::kCardID, "11010519491231002x", true},
      {KVPassUI::kCardID, "11010519491231002X", true},
      {KVPassUI::kCardID, "110105200001310021", true},
      {KVPassUI::kCardID, "110105194913310021", false},  // month 13
      {KVPassUI::kCardID, "110105194912320021", false},  // day 32
      {KVPassUI::kCardID, "010105194912310021", false},
      {KVPassUI::kCardID, "11010519491231002", false},
      // The second form as written: two digits after the day, no check character.
      {KVPassUI::kCardID, "11010549123100", true},
      {KVPassUI::kCardID, "1101054912310x", false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto pattern = CodePointPattern::Compile(c.pattern, &error);
    ASSERT_TRUE(pattern) << c.pattern << ": " << error;
    EXPECT_EQ(pattern->MatchesWhole(c.text), c.passes) << c.pattern << " on \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace xq
