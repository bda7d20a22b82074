#include "framework/localization/composite_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace xq {
namespace {

TEST(FormatComposite, FillsPlacesAndKeepsLiteralBraces) {
  struct Case {
    const char* text;
    std::vector<FormatArg> args;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"赢了{0}金币", {3}, "赢了3金币"},
      {"{1}/{0}", {"a", "b"}, "b/a"},
      {"{0}{0}", {7}, "77"},
      {"{{0}} {0}", {5}, "{0} 5"},
      {"[{0,4}][{0,-4}]", {12}, "[  12][12  ]"},
      {"[{0,3}]", {"象"}, "[  象]"},  // widths count characters, not bytes
      {"{0:D3} {1:D2}", {7, -5}, "007 -05"},
      {"{0:N0} {1:N2} {2:F1}", {1234567, 1234.5, 2.25f}, "1,234,567 1,234.50 2.2"},
      {"{0} {1}", {2.5, true}, "2.5 True"},
      {"{0:X9}", {"text ignores formats"}, "text ignores formats"},
      {"{0}", {LLONG_MIN}, "-9223372036854775808"},
      {"no places", {1}, "no places"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatComposite(c.text, c.args), std::string(c.expected)) << c.text;
}

TEST(FormatComposite, MalformedTextGivesNothing) {
  const std::vector<FormatArg> one = {1};
  for (const char* text : {"{1}", "{0", "0}", "a } b", "{}", "{x}", "{-1}", "{0,}", "{0,x}",
                           "{0:Q}", "{0:D}x{", "{ 0}"}) {
    EXPECT_EQ(FormatComposite(text, one), std::nullopt) << text;
  }
  EXPECT_EQ(FormatComposite("{0:D2}", std::vector<FormatArg>{1.5}),
            std::nullopt);  // D takes whole numbers
}

TEST(FormatComposite, WellFormednessIgnoresTheArguments) {
  for (const char* text : {"", "plain", "{0}", "{12,-3:F2} {{x}}"})
    EXPECT_TRUE(IsWellFormedComposite(text)) << text;
  for (const char* text : {"{", "}", "{0", "a}b", "{x}", "{0,}"})
    EXPECT_FALSE(IsWellFormedComposite(text)) << text;
}

}  // namespace
}  // namespace xq
