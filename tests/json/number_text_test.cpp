/*
 * Compares FloatText and DoubleText with a reference built on snprintf, at 7 significant digits
 * for float and 15 for double. One test uses chosen edge values, the other random bit patterns
 * from a fixed seed, so a failing run can be repeated.
 */
#include "framework/json/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace xq {
namespace {

// What number text must be: printf's %.{precision}g with the exponent marker in upper case,
// except that a decimal exponent of -5 (after rounding) is still written in fixed notation.
std::string Printf(double value, int precision) {
  char text[64];
  // %e prints one digit before the point, hence precision - 1. Formatting this way first shows the
  // exponent after rounding: 0.000099999999 at 7 digits becomes 1.000000e-04 and so is not the -5
  // case.
  std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
  if (std::strstr(text, "e-05") != nullptr) {
    // At exponent -5 the first digit is the fifth decimal, so precision + 4 decimals keep all the
    // digits: 1.234567e-05 at 7 digits needs 11 decimals, 0.00001234567. Unlike %g, %f leaves
    // trailing zeros, which are cut next; the nonzero digit stops that loop.
    std::snprintf(text, sizeof text, "%.*f", precision + 4, value);
    char* end = text + std::strlen(text);
    while (end[-1] == '0') --end;
    *end = '\0';
    return text;
  }
  std::snprintf(text, sizeof text, "%.*g", precision, value);
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == 'e') *p = 'E';
  }
  return text;
}

std::string FloatText(float value) {
  return number_text::FloatText(value);
}
std::string DoubleText(double value) {
  return number_text::DoubleText(value);
}

// Values where rounding to the precision carries into the next decade, falls exactly half
// way, or sits at the edges of fixed notation.
TEST(NumberText, RoundingAndNotationEdges) {
  // 4194304.5f and 4194305.5f are exact in a float and lie half way at 7 digits; rounding to even
  // gives 4194304 and 4194306.
  const float floats[] = {9999999.5f,
                          9999999.0f,
                          4194304.5f,
                          4194305.5f,
                          8388607.5f,
                          0.0001f,
                          0.00009999999f,
                          0.000099999f,
                          0.00001f,
                          99999.995f,
                          0.000001f,
                          0.0000099999999f,
                          -0.00001234567f,
                          0.00000999999f,
                          1e7f,
                          16777216.0f,
                          0.5f,
                          -0.0f,
                          0.0f,
                          -30.1f,
                          1.17549435e-38f,
                          1.4e-45f,
                          3.4028235e38f,
                          123456.75f};
  for (float value : floats) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FloatText(value), Printf(value, 7));
  }
  // 999999999999999.9 rounds up at 15 digits to 1E+15, which moves it out of fixed notation.
  const double doubles[] = {999999999999999.9,
                            4503599627370496.5,
                            1e15,
                            0.0001,
                            0.000099999999999999999,
                            1e-5,
                            2251799813685248.25,
                            0.1 + 0.2,
                            -1.5E+300,
                            5e-324,
                            123456789012345.6,
                            0.0000099999999999999999,
                            1e-6,
                            -0.000012345678901234567,
                            0.00000999999999999999};
  for (double value : doubles) {
    SCOPED_TRACE(value);
    EXPECT_EQ(DoubleText(value), Printf(value, 15));
  }
}

TEST(NumberText, RandomValuesMatchPrintf) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    // Even rounds keep the sign and mantissa but set the exponent field to 106 to 152. Less the
    // bias of 127 that is 2^-21 to 2^25, which reaches past both ends of fixed notation, 1e-5 and
    // 1e7.
    uint32_t float_bits = static_cast<uint32_t>(rng());
    // Half of them in the decades written in fixed notation, where digits are computed.
    if (i % 2 == 0) float_bits = (float_bits & 0x807FFFFF) | ((106 + float_bits % 47) << 23);
    float f;
    std::memcpy(&f, &float_bits, sizeof f);
    if (std::isfinite(f)) {
      ASSERT_EQ(FloatText(f), Printf(f, 7)) << float_bits;
    }
    // The same for double: fields 1002 to 1072 less the bias of 1023 give 2^-21 to 2^49, so the
    // largest values pass 1e15.
    uint64_t double_bits = rng();
    if (i % 2 == 0)
      double_bits = (double_bits & 0x800FFFFFFFFFFFFF) | ((1002 + double_bits % 71) << 52);
    double d;
    std::memcpy(&d, &double_bits, sizeof d);
    // Odd rounds can hit the all-ones exponent, which means infinity or NaN; those are left out.
    if (std::isfinite(d)) {
      ASSERT_EQ(DoubleText(d), Printf(d, 15)) << double_bits;
    }
  }
}

}  // namespace
}  // namespace xq
