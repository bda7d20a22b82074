// Every place that reads text by characters agrees on malformed UTF-8: the codec, the input
// field's length and cut, the text layout's glyphs, the deciphered-text check and the Chinese
// test of table texts.

#include <gtest/gtest.h>

#include <string>

#include "framework/json/utf8.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/des_util.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/text_layout.h"

namespace xq {
namespace {

constexpr char32_t R = utf8::kReplacement;

struct Case {
  std::string bytes;
  std::u32string chars;  // each maximal ill-formed subsequence is one U+FFFD
};

const Case kCases[] = {
    {"\xF0\x9F\x98"
     "A",
     {R, U'A'}},                           // a four-byte sequence cut short
    {"\xE4\xB8", {R}},                     // cut short at the end
    {"\xE4\xB8\xE4\xB8\x80", {R, U'一'}},  // cut short before a whole character
    {"\xC0\xAF", {R, R}},                  // overlong two-byte form
    {"\xE0\x80\xAF", {R, R, R}},           // overlong three-byte form
    {"\xF0\x80\x80\xAF", {R, R, R, R}},    // overlong four-byte form
    {"\xED\xA0\x80", {R, R, R}},           // a surrogate
    {"\xF4\x90\x80\x80", {R, R, R, R}},    // beyond U+10FFFF
    {"\xF5\x80", {R, R}},                  // a lead no sequence may have
    {"a\x80\xBF"
     "b",
     {U'a', R, R, U'b'}},  // stray continuation bytes
    {"a\xF1\x80\x80\xE1\x80\xC2"
     "b\x80"
     "c\x80\xBF"
     "d",
     {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}},
    {"\xE4\xB8\x80\xF0\x9F\x98\x80\xC3\xA9", {U'一', 0x1F600, U'é'}},  // well formed
};

bool HoldsChinese(const std::u32string& chars) {
  for (char32_t c : chars)
    if (c >= 0x4E00 && c <= 0x9FA5) return true;
  return false;
}

TEST(MalformedText, EveryReaderCountsAndCutsAlike) {
  rt::test::World world;
  auto* field = rt::GameObject::Create("Field")->AddComponent<rt::InputField>();
  const rt::HeadlessTextMeasurer measurer;
  rt::TextStyle oneGlyphPerLine;
  oneGlyphPerLine.wrap = true;
  const CipherKey key{"8bytekey", "8byte-iv"};

  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const std::string clean = utf8::EncodeText(c.chars);
    EXPECT_EQ(utf8::DecodeText(c.bytes), c.chars);

    field->set_characterLimit(0);
    field->set_text(c.bytes);
    EXPECT_EQ(field->text(), clean);
    const size_t kept = (c.chars.size() + 1) / 2;  // a limit of 0 would mean none
    field->set_characterLimit(static_cast<int>(kept));
    field->set_text(c.bytes);
    EXPECT_EQ(field->text(), utf8::EncodeText(c.chars.substr(0, kept)));

    const rt::TextLayout layout = rt::LayoutText(measurer, c.bytes, oneGlyphPerLine, 0, 1000);
    std::u32string glyphs;
    std::string cut;
    for (const rt::TextLine& line : layout.lines) {
      const std::u32string decoded = utf8::DecodeText(line.text);
      EXPECT_EQ(decoded.size(), 1u) << testing::PrintToString(line.text);
      glyphs += decoded;
      cut += line.text;
    }
    EXPECT_EQ(glyphs, c.chars);
    EXPECT_EQ(cut, c.bytes);

    const bool wellFormed = clean == c.bytes;
    EXPECT_EQ(utf8::IsValid(c.bytes), wellFormed);
    const auto cipher = DESUtil::Encrypt(c.bytes, key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(DESUtil::Decrypt(*cipher, key).has_value(), wellFormed);

    EXPECT_EQ(LocalizedUtil::ContainChinese(c.bytes), HoldsChinese(c.chars));
  }
}

}  // namespace
}  // namespace xq
