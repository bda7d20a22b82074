/*
 * Checks composite formatting: places such as {index,width:format} in a text are filled from a
 * list of arguments, and each place may name a number format. Every test walks a table or a short
 * list and compares whole results. The number tests go through Formatted, which wraps a format in
 * a single place, so they take the same path as full texts. A text or format that cannot be
 * applied gives nullopt for the whole text, not partly filled output. IsWellFormedComposite judges
 * the text alone, without arguments.
 */
#include "framework/localization/composite_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xq {
namespace {

// The index picks an argument in whatever order and as often as the text asks. A positive width
// pads on the left and a negative one on the right, so 12 under {0,4} gets two spaces before it.
// Doubled braces come out single and take no argument: {{0}} {0} with 5 gives {0} 5.
TEST(FormatComposite, FillsPlacesAndKeepsLiteralBraces) {
  struct Case {
    const char* text;
    std::vector<FormatArg> args;
    const char* expected;
  };
  // LLONG_MIN is a case because its magnitude does not fit in a long long, so negating it before
  // writing the digits would overflow. The last case shows that an argument no place uses is
  // ignored.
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
  // The result is an optional, so a text wrongly refused fails here just as wrong output does.
  for (const Case& c : cases)
    EXPECT_EQ(FormatComposite(c.text, c.args), std::string(c.expected)) << c.text;
}

// The literal's type is part of the case, as the FormatArg is built straight from it: int8_t{-1}
// under x gives ff, while the int -1 under X gives FFFFFFFF.
struct NumberCase {
  FormatArg arg;
  const char* format;
  const char* expected;
};

// Puts the format in a lone place, so an empty one becomes {0:} and must read as no format at all.
// A format holding a brace would alter the place itself; none in the tables does. A refusal comes
// back as nullopt.
std::optional<std::string> Formatted(const FormatArg& arg, const std::string& format) {
  return FormatComposite("{0:" + format + "}", std::vector<FormatArg>{arg});
}

// The platform's documented examples (en-US), integers, floats and doubles each as their own
// kind.
TEST(FormatComposite, StandardNumberFormats) {
  // Without a number, C, F, N and P keep two decimals and E keeps six. D counts digits without the
  // sign, so -1234 under D6 is -001234. P multiplies by 100 before rounding: -0.39678 becomes
  // -39.678, then -39.7 %. For X the number is a minimum, so X2 cuts nothing from 75BCD15. G2
  // turns to an exponent for 1234 because its four whole digits exceed the two asked for.
  const NumberCase cases[] = {
      {123.456, "C", "$123.46"},
      {-123.456, "C3", "($123.456)"},
      {12345.6789, "c3", "$12,345.679"},
      {654321, "C", "$654,321.00"},
      {1234, "D", "1234"},
      {-1234, "D6", "-001234"},
      {int64_t{-12345}, "d8", "-00012345"},
      {1052.0329112756, "E", "1.052033E+003"},
      {-1052.0329112756, "e2", "-1.05e+003"},
      {12345.6789, "E10", "1.2345678900E+004"},
      {654321, "E", "6.543210E+005"},
      {0.0, "E2", "0.00E+000"},
      {1234.567, "F", "1234.57"},
      {1234, "F1", "1234.0"},
      {-1234.5678, "F4", "-1234.5678"},
      {18934.1879, "f0", "18934"},
      {2.25f, "F1", "2.2"},  // the float's exact value is a tie: to even
      {-123.456, "G", "-123.456"},
      {123.4546, "G4", "123.5"},
      {-1.234567890e-25, "G", "-1.23456789E-25"},
      {12345.6789, "G7", "12345.68"},
      {.0000023, "G", "2.3E-06"},
      {.0023, "G", "0.0023"},
      {1234, "G2", "1.2E+03"},
      {1234, "g2", "1.2e+03"},
      {3.14159265358979, "G5", "3.1416"},
      {1e20, "", "1E+20"},
      {0.00001, "", "0.00001"},  // fixed down to an exponent of -5, as the data model writes
      {0.000001f, "", "1E-06"},
      {0.1 + 0.2, "", "0.30000000000000004"},  // a double's shortest round trip
      {0.1f, "", "0.1"},                       // a float's own, not its widened double's
      {1.1234567f, "G", "1.1234567"},
      {16777216.0f, "", "16777216"},
      {1e7f, "", "1E+07"},
      {1234.567, "N", "1,234.57"},
      {1234, "N1", "1,234.0"},
      {-1234.56, "N3", "-1,234.560"},
      {123456789, "n1", "123,456,789.0"},
      {UINT64_MAX, "N0", "18,446,744,073,709,551,615"},
      {1, "P", "100.00 %"},
      {-0.39678, "P1", "-39.7 %"},
      {.2468013, "p", "24.68 %"},
      {123456789.12345678, "R", "123456789.12345678"},
      {255, "X", "FF"},
      {int8_t{-1}, "x", "ff"},  // the two's complement of the argument's own width
      {255, "x4", "00ff"},
      {int8_t{-1}, "X4", "00FF"},
      {-1, "X", "FFFFFFFF"},
      {0x2045e, "X8", "0002045E"},
      {123456789, "X2", "75BCD15"},
      {UINT64_MAX, "X", "FFFFFFFFFFFFFFFF"},
      {std::nan(""), "F2", "NaN"},
      {-HUGE_VAL, "N", "-Infinity"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(Formatted(c.arg, c.format), c.expected) << c.format;
}

// In a custom format 0 shows a digit even when it is not significant and # does not, so 0 under
// ##### is empty text. Sections parted by semicolons serve positive, negative and zero values. A
// negative section replaces the minus sign, giving (1234); with one section the sign is put in
// front, giving -1,234.
TEST(FormatComposite, CustomNumberFormats) {
  // The backslash makes the 0 of the third section a plain character, so zero shows as the fixed
  // text -0-.
  const char* sections = "#0.0#;(#0.0#);-\\0-";
  // Scaling comes before rounding: under #,##0,, the value 1234567890 is divided by 1000 twice to
  // 1234.56789, rounds to 1235 and is grouped as 1,235. A percent sign multiplies by 100 and a per
  // mille sign by 1000. The digit places before the point set the exponent, so 987654 under #0.0e0
  // keeps two whole digits and is 98.8e4.
  const NumberCase cases[] = {
      {1234.5678, "00000", "01235"},
      {0.45678, "0.00", "0.46"},
      {1234.5678, "#####", "1235"},
      {0.45678, "#.##", ".46"},
      {0, "#####", ""},
      {123, "00000", "00123"},
      {1.2, "00.00", "01.20"},
      {1234567890, "0,0", "1,234,567,890"},
      {1234567890.123456, "0,0.0", "1,234,567,890.1"},
      {1234.567890, "0,0.00", "1,234.57"},
      {2147483647, "##,#", "2,147,483,647"},
      {2147483647, "#,#,,", "2,147"},  // commas left of the point divide by 1000
      {1234567890, "#,##0,,", "1,235"},
      {1234567890, "#,,,", "1"},
      {123456, "[##-##-##]", "[12-34-56]"},
      {1234567890, "(###) ###-####", "(123) 456-7890"},
      {0.3697, "%#0.00", "%36.97"},
      {0.3697, "##.0 %", "37.0 %"},
      {.086, "#0.##%", "8.6%"},
      {0.03697, "#0.00\u2030", "36.97\u2030"},
      {987654, "#0.0e0", "98.8e4"},
      {1503.92311, "0.0##e+00", "1.504e+03"},
      {1.8901385E-16, "0.0e+00", "1.9e-16"},
      {86000, "0.###E+0", "8.6E+4"},
      {86000, "0.###E+000", "8.6E+004"},
      {86000, "0.###E-000", "8.6E004"},
      {987654, "\\###00\\#", "#987654#"},
      {68, "# 'degrees'", "68 degrees"},
      {68, "#' degrees'", "68 degrees"},
      {123, "\\#\\#\\# ##0 dollars and \\0\\0 cents \\#\\#\\#", "### 123 dollars and 00 cents ###"},
      {12.345, sections, "12.35"},
      {-12.345, sections, "(12.35)"},
      {0, sections, "-0-"},
      {-0.001, sections, "-0-"},  // rounds to zero: the zero section
      {1234, "##;(##);**Zero**", "1234"},
      {-1234, "##;(##)", "(1234)"},
      {-1234, "#,##0", "-1,234"},
      {0.1f, "0.000000000", "0.100000000"},  // a float keeps 7 digits, a double 15
      {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(Formatted(c.arg, c.format), c.expected) << c.format;
}

// Width is applied after the format: 1,234.5 has seven characters, so a width of 10 adds three
// spaces. The last place also shows that a custom format rounds the tie 0.25 up to 0.3, unlike F1,
// which takes 2.25f to 2.2.
TEST(FormatComposite, AlignsFormattedNumbers) {
  const std::vector<FormatArg> args = {1234.5, -7, 0.25f};
  EXPECT_EQ(FormatComposite("[{0,10:N1}][{1,-6:D3}][{2,8:P0}][{2,3:0.0}]", args),
            "[   1,234.5][-007  ][    25 %][0.3]");
}

TEST(FormatComposite, FormatsThatDoNotApplyGiveNothing) {
  // D and X refuse floating-point values, R refuses whole numbers, Q is no format, and a precision
  // of 100 is refused.
  const std::pair<FormatArg, const char*> cases[] = {
      {1.5, "D2"}, {1.5f, "X"}, {5, "R"}, {5, "Q"}, {5, "F100"},
  };
  for (const auto& [arg, format] : cases) EXPECT_EQ(Formatted(arg, format), std::nullopt) << format;
}

TEST(FormatComposite, MalformedTextGivesNothing) {
  // With one argument, {1} is properly written but points past the list, and that fails too. The
  // case {0:D}x{ shows that a good place earlier in the text does not save it.
  const std::vector<FormatArg> one = {1};
  for (const char* text : {"{1}", "{0", "0}", "a } b", "{}", "{x}", "{-1}", "{0,}", "{0,x}",
                           "{0:Q}", "{0:D}x{", "{ 0}"}) {
    EXPECT_EQ(FormatComposite(text, one), std::nullopt) << text;
  }
  EXPECT_EQ(FormatComposite("{0:D2}", std::vector<FormatArg>{1.5}),
            std::nullopt);  // D takes whole numbers
}

TEST(FormatComposite, WellFormednessIgnoresTheArguments) {
  // The place {12,-3:F2} passes although no argument 12 exists: only its form counts here. Empty
  // text is well formed too.
  for (const char* text : {"", "plain", "{0}", "{12,-3:F2} {{x}}"})
    EXPECT_TRUE(IsWellFormedComposite(text)) << text;
  for (const char* text : {"{", "}", "{0", "a}b", "{x}", "{0,}"})
    EXPECT_FALSE(IsWellFormedComposite(text)) << text;
}

}  // namespace
}  // namespace xq
