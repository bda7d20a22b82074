/*
 * Pins what a token answers when it is read as a given type. On a wrong kind an As read throws, a
 * Get read gives an empty optional or null pointer, and an Opt read gives the caller's default.
 * Opt reads also accept suitable text, so the string "12" is 12 for OptInt but nothing for GetInt.
 * Tables run the same reads over many tokens, and the closing tests cover boxed values,
 * enumerations and the text form of single values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

// The integer reads of every number kind: conversions, truncation toward zero and clamping.
TEST(JTokenReads, NumberConversions) {
  struct Case {
    const char* label;
    JTokenPtr token;
    int32_t as_int;
    int64_t as_long;
  };
  // Narrowing differs by source. A 64-bit integer keeps its low 32 bits, so 2^32 + 1 reads as 1,
  // while a floating value is clamped, so 3e9 reads as the largest int but as 3000000000 in 64
  // bits. NaN reads as 0.
  std::vector<Case> cases = {
      {"int", JToken::Create(-5), -5, -5},
      {"long low bits", JToken::Create((int64_t{1} << 32) + 1), 1, (int64_t{1} << 32) + 1},
      {"long negative", JToken::Create(int64_t{-1}), -1, -1},
      {"float 2.9", JToken::Create(2.9f), 2, 2},
      {"float -2.9", JToken::Create(-2.9f), -2, -2},
      {"double -2.9", JToken::Create(-2.9), -2, -2},
      {"double huge", JToken::Create(1e300), kIntMax, kLongMax},
      {"double tiny", JToken::Create(-1e300), kIntMin, kLongMin},
      {"float 3e9", JToken::Create(3e9f), kIntMax, 3000000000},
      {"nan", JToken::Create(std::nan("")), 0, 0},
      {"infinity", JToken::Create(-std::numeric_limits<float>::infinity()), kIntMin, kLongMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.token->AsInt(), c.as_int);
    EXPECT_EQ(c.token->GetInt(), c.as_int);
    // The default 99 matches no expected value in the table, so a default returned by mistake
    // would show.
    EXPECT_EQ(c.token->OptInt(99), c.as_int);
    EXPECT_EQ(c.token->AsLong(), c.as_long);
    EXPECT_EQ(c.token->OptLong(99), c.as_long);
  }
  // 16777217 is 2^24 + 1, one more than float can hold exactly, and it rounds to the even
  // neighbour. The next line shows that a double too large for float becomes infinity and is not
  // clamped as in the integer reads.
  EXPECT_EQ(JToken::Create(16777217)->AsFloat(), 16777216.0f);
  EXPECT_EQ(JToken::Create(1e300)->AsFloat(), std::numeric_limits<float>::infinity());
  EXPECT_DOUBLE_EQ(JToken::Create(0.1f)->AsDouble(), static_cast<double>(0.1f));
  EXPECT_EQ(JToken::Create(int64_t{1} << 40)->AsDouble(), 1099511627776.0);
}

// What each kind answers to each read family; "-" means the As read throws, the Get read
// gives nothing and the Opt read gives the default.
TEST(JTokenReads, WrongKindsByFamily) {
  auto text12 = JToken::Create("12");
  EXPECT_EQ(text12->OptInt(0), 12);
  EXPECT_EQ(text12->GetInt(), std::nullopt);
  try {
    (void)text12->AsInt();
    FAIL() << "AsInt on a string";
  } catch (const JInvalidTypeException& e) {
    EXPECT_STREQ(e.what(), "Try to do AsInt() on String token! (name=\"\")");
  }

  struct Case {
    const char* text;  // a JSON member value
    // An empty optional in these fields means that the caller's default is expected back.
    std::optional<bool> opt_bool;
    std::optional<int32_t> opt_int;
    std::optional<int64_t> opt_long;
    std::optional<double> opt_double;
    std::string opt_string;  // "<def>" when the default comes back
  };
  // Text too large for the type gives the default, as "99999999999" does for int, whereas the
  // number 1e20 is clamped. Number text may have blanks around it and a sign, but no trailing
  // letters, and "1.5e3" counts only as a double. Boolean text ignores case and outer blanks.
  // Booleans and numbers do not convert into each other, and OptString keeps the blanks.
  std::vector<Case> cases = {
      {R"(" 12 ")", {}, 12, 12, 12, " 12 "},
      {R"("-7")", {}, -7, -7, -7, "-7"},
      {R"("+7")", {}, 7, 7, 7, "+7"},
      {R"("12x")", {}, {}, {}, {}, "12x"},
      {R"("1.5e3")", {}, {}, {}, 1500, "1.5e3"},
      {R"("99999999999")", {}, {}, 99999999999, 99999999999, "99999999999"},
      {R"(" TRUE ")", true, {}, {}, {}, " TRUE "},
      {R"("False")", false, {}, {}, {}, "False"},
      {R"("inf")", {}, {}, {}, {}, "inf"},
      {"true", true, {}, {}, {}, "True"},
      {"false", false, {}, {}, {}, "False"},
      {"12", {}, 12, 12, 12, "12"},
      {"0.1", {}, 0, 0, static_cast<double>(0.1f), "0.1"},
      {"1e20", {}, kIntMax, kLongMax, static_cast<double>(1e20f), "1E+20"},
      {"1e40", {}, kIntMax, kLongMax, 1e40, "1E+40"},
      {"null", {}, {}, {}, {}, "<def>"},
      {"{}", {}, {}, {}, {}, "<def>"},
      {"[]", {}, {}, {}, {}, "<def>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Going through the parser matters for the number rows: 0.1 and 1e20 come back with float
    // precision, while 1e40, beyond the float range, comes back as a double.
    JTokenPtr token = JToken::Parse(std::string("{\"v\":") + c.text + "}")["v"];
    EXPECT_EQ(token->OptBool(false), c.opt_bool.value_or(false));
    // Asking with both defaults tells a real answer from a returned default: for "False" the first
    // read would pass either way, and this one would not.
    EXPECT_EQ(token->OptBool(true), c.opt_bool.value_or(true));
    EXPECT_EQ(token->OptInt(-99), c.opt_int.value_or(-99));
    EXPECT_EQ(token->OptLong(-99), c.opt_long.value_or(-99));
    EXPECT_DOUBLE_EQ(token->OptDouble(-99), c.opt_double.value_or(-99));
    EXPECT_EQ(token->OptString("<def>"), c.opt_string);
  }
  // With no argument the default is the empty string.
  EXPECT_EQ(JToken::Parse("{}")["v"]->OptString(), "");
}

TEST(JTokenReads, AsReadsThrowAndGetReadsGiveNothingOnWrongKinds) {
  auto none = std::make_shared<JNone>("seat");
  EXPECT_THROW(none->AsBool(), JInvalidTypeException);
  EXPECT_THROW(none->AsString(), JInvalidTypeException);
  EXPECT_THROW(none->AsValue(), JInvalidTypeException);
  EXPECT_THROW(none->AsObject(), JInvalidTypeException);
  EXPECT_THROW(none->AsArray(), JInvalidTypeException);
  EXPECT_THROW(none->AsCollection(), JInvalidTypeException);
  EXPECT_EQ(none->GetBool(), std::nullopt);
  EXPECT_EQ(none->GetString(), std::nullopt);
  EXPECT_EQ(none->GetObject(), nullptr);
  EXPECT_EQ(none->GetArray(), nullptr);
  // Just the message is checked here; that the call throws is already asserted above.
  try {
    (void)none->AsObject();
  } catch (const JInvalidTypeException& e) {
    EXPECT_STREQ(e.what(), "Try to do AsObject() on None token! (name=\"seat\")");
  }
  auto fallback = JObject::New();
  // The given default comes back as it is, even when it is null. Without an argument the caller
  // gets an empty collection, which for OptCollection is an array.
  EXPECT_EQ(none->OptObject(fallback), fallback);
  EXPECT_EQ(none->OptObject(nullptr), nullptr);
  EXPECT_EQ(none->OptObject()->Count(), 0);
  EXPECT_EQ(none->OptArray()->Count(), 0);
  EXPECT_TRUE(none->OptCollection()->IsArray());
  EXPECT_EQ(std::get<int32_t>(none->OptValue(int32_t{3})), 3);

  JArrayPtr arr = JArray::Parse("[[1],{}]");
  // A read of the matching kind gives a pointer equal to the token's own.
  EXPECT_EQ(arr[0]->AsArray(), arr[0]);
  EXPECT_EQ(arr[1]->AsObject(), arr[1]);
  EXPECT_EQ(arr[1]->AsCollection(), arr[1]);
  EXPECT_EQ(arr[0]->GetObject(), nullptr);
  EXPECT_THROW(arr[1]->AsArray(), JInvalidTypeException);
}

TEST(JTokenReads, BoxedValues) {
  // std::get throws if the variant holds another type, so these lines also prove that the width is
  // kept: 3 stays 32-bit, int64_t{3} stays 64-bit, and float is not widened to double.
  EXPECT_EQ(std::get<bool>(JToken::Create(true)->AsValue()), true);
  EXPECT_EQ(std::get<int32_t>(JToken::Create(3)->AsValue()), 3);
  EXPECT_EQ(std::get<int64_t>(JToken::Create(int64_t{3})->AsValue()), 3);
  EXPECT_EQ(std::get<float>(JToken::Create(0.5f)->AsValue()), 0.5f);
  EXPECT_EQ(std::get<double>(JToken::Create(0.5)->AsValue()), 0.5);
  EXPECT_EQ(std::get<std::string>(JToken::Create("x")->AsValue()), "x");
}

TEST(JTokenReads, EnumerationsAreNumbers) {
  enum class Mode { LocalAi = 0, OnlinePvp = 3 };
  auto token = JToken::Create(Mode::OnlinePvp);
  EXPECT_TRUE(token->IsNumber());
  EXPECT_EQ(token->AsEnum<Mode>(), Mode::OnlinePvp);
  EXPECT_EQ(token->GetEnum<Mode>(), Mode::OnlinePvp);
  EXPECT_EQ(JToken::Create("x")->GetEnum<Mode>(), std::nullopt);
  EXPECT_EQ(JToken::Create("x")->OptEnum(Mode::LocalAi), Mode::LocalAi);
  // OptEnum reads number text as OptInt does, so "3" gives OnlinePvp, while "x" falls back to the
  // default.
  EXPECT_EQ(JToken::Create("3")->OptEnum(Mode::LocalAi), Mode::OnlinePvp);
}

TEST(JTokenReads, ValueText) {
  struct Case {
    JTokenPtr token;
    std::string text;
  };
  // A float is shown with up to 7 significant digits and a double with up to 15. A number needing
  // more whole digits than that switches to an exponent: 123456789 as a float becomes
  // 1.234568E+08, and 1e15, with 16 digits, becomes 1E+15, while the 15-digit 123456789012345
  // stays plain. On the small side 0.00001 is plain and 0.000001 becomes 1E-06.
  std::vector<Case> cases = {
      {JToken::Create(true), "True"},
      {JToken::Create(false), "False"},
      {JToken::Create("say \"hi\""), "say \"hi\""},
      {JToken::Create(-12), "-12"},
      {JToken::Create(kLongMin), "-9223372036854775808"},
      {JToken::Create(0.1f), "0.1"},
      {JToken::Create(3.14159265358979f), "3.141593"},
      {JToken::Create(1.0f), "1"},
      {JToken::Create(1e20f), "1E+20"},
      {JToken::Create(0.0001f), "0.0001"},
      {JToken::Create(0.00001f), "0.00001"},
      {JToken::Create(0.000001f), "1E-06"},
      {JToken::Create(123456789.0f), "1.234568E+08"},
      {JToken::Create(3.14159265358979), "3.14159265358979"},
      {JToken::Create(1e15), "1E+15"},
      {JToken::Create(123456789012345.0), "123456789012345"},
      {JToken::Create(std::nan("")), "NaN"},
      {JToken::Create(-std::numeric_limits<double>::infinity()), "-Infinity"},
      {JNull::New(), "null"},
      {std::make_shared<JNone>("k"), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.token->ToString(), c.text);
  auto obj = JObject::New();
  obj->Add("b", true);
  // Inside a container the boolean takes its JSON form, true; read alone as text it is "True".
  EXPECT_EQ(obj->ToString(), R"({"b":true})");
  EXPECT_EQ(obj["b"]->OptString(), "True");
}

}  // namespace
}  // namespace xq
