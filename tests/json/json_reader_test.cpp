#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

JTokenPtr MemberOf(const std::string& json) { return JToken::Parse(json)["a"]; }

// How numbers are typed by their written form, and how they are written back.
TEST(JsonReader, NumberTyping) {
  struct Case {
    const char* text;
    const std::type_info& kind;
    const char* written;
  };
  std::vector<Case> cases = {
      {"0.1", typeid(JFloat), "0.1"},
      {"3.14159265358979", typeid(JFloat), "3.141593"},
      {"1e40", typeid(JDouble), "1E+40"},
      {"-1.5E+300", typeid(JDouble), "-1.5E+300"},
      {"1e-50", typeid(JFloat), "0"},
      {"1e-400", typeid(JFloat), "0"},
      {"1.0", typeid(JFloat), "1"},
      {"2147483647", typeid(JInt), "2147483647"},
      {"2147483648", typeid(JLong), "2147483648"},
      {"-2147483648", typeid(JInt), "-2147483648"},
      {"-2147483649", typeid(JLong), "-2147483649"},
      {"9223372036854775807", typeid(JLong), "9223372036854775807"},
      {"-5", typeid(JInt), "-5"},
      {"-0", typeid(JInt), "0"},
      {"0e5", typeid(JFloat), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    JObjectPtr obj = JObject::Parse(std::string("{\"a\":") + c.text + "}");
    ASSERT_NE(obj, nullptr);
    const JToken& a = *obj["a"];
    EXPECT_EQ(typeid(a), c.kind);
    EXPECT_EQ(obj->ToString(), std::string("{\"a\":") + c.written + "}");
  }
  EXPECT_DOUBLE_EQ(MemberOf(R"({"a":0.1})")->AsDouble(), static_cast<double>(0.1f));
  EXPECT_NE(MemberOf(R"({"a":0.1})")->AsDouble(), 0.1);
}

TEST(JsonReader, ValuesAndLeniency) {
  JObjectPtr obj = JObject::Parse(R"(
    // a line comment
    { /* before */ 'k' : 'say "hi"', /* between */ "t": true, "f": false, "n": null,
      "s": "tab\there\u0041\/\\\'\"", "nested": {"list": [1, [2], {}]} // after
    } trailing text that is never read: ] } \x
  )");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj["k"]->AsString(), "say \"hi\"");
  EXPECT_TRUE(obj["t"]->AsBool());
  EXPECT_FALSE(obj["f"]->AsBool());
  EXPECT_TRUE(obj["n"]->IsNull());
  EXPECT_EQ(obj["s"]->AsString(), "tab\thereA/\\'\"");
  EXPECT_EQ(obj["nested"]->ToString(), R"({"list":[1,[2],{}]})");
  EXPECT_EQ(JObject::Parse(R"({"a":1}xyz)")->ToString(), R"({"a":1})");
  EXPECT_EQ(JObject::Parse(R"({"a":1,"a":2,"b":3})")->ToString(), R"({"a":2,"b":3})");
  EXPECT_EQ(JObject::Parse("{\"raw\":\"line\nbreak\"}")["raw"]->AsString(), "line\nbreak");
}

TEST(JsonReader, MalformedTextMessages) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::string invalid_token = "Invalid token '";
  std::vector<Case> cases = {
      {"[1,]", "Invalid token '93' in input string"},
      {R"({"a":1,})", "Invalid token '125' in input string"},
      {"5", "Invalid token 'Number' in input string"},
      {"5 ", "Invalid token 'Number' in input string"},
      {R"("text")", "Invalid token 'CharString' in input string"},
      {"true", "Invalid token 'True' in input string"},
      {R"({"a" 1})", "Invalid token 'Number' in input string"},
      {"{1:2}", "Invalid character ':' in input string"},
      {R"({"a":1 "b":2})", "Invalid token 'CharString' in input string"},
      {"[1 2]", "Invalid token 'Number' in input string"},
      {"{,}", "Invalid token '44' in input string"},
      {"[}", "Invalid token '125' in input string"},
      {R"({"a":})", "Invalid token '125' in input string"},
      {R"({"a"})", "Invalid token '125' in input string"},
      {"[null null]", "Invalid token 'Null' in input string"},
      {"{'k':'it''s'}", "Invalid token 'CharString' in input string"},
      {"[1] / x", nullptr},  // after the value: never read
      {"[1, /x]", "Invalid character 'x' in input string"},
      {"[01]", "Invalid character '1' in input string"},
      {"[-]", "Invalid character ']' in input string"},
      {"[1.]", "Invalid character ']' in input string"},
      {"[1e]", "Invalid character ']' in input string"},
      {"[.5]", "Invalid character '.' in input string"},
      {"[1x]", "Invalid character 'x' in input string"},
      {"[trux]", "Invalid character 'x' in input string"},
      {"[True]", "Invalid character 'T' in input string"},
      {"[\"\\x\"]", "Invalid character 'x' in input string"},
      {"[\"\\u12G4\"]", "Invalid character 'G' in input string"},
      {"[中]", "Invalid character '中' in input string"},
      {"[", "Input doesn't evaluate to proper JSON text"},
      {"[1", "Input doesn't evaluate to proper JSON text"},
      {"{\"a\":", "Input doesn't evaluate to proper JSON text"},
      {"[\"open", "Input doesn't evaluate to proper JSON text"},
      {"\"open", "Input doesn't evaluate to proper JSON text"},
      {"tru", "Input doesn't evaluate to proper JSON text"},
      {"[1] /* never closed", nullptr},
      {"/* never closed", "Input doesn't evaluate to proper JSON text"},
      {"[12345678901234567890]", "Number '12345678901234567890' out of range in input string"},
      {"[-9223372036854775809]", "Number '-9223372036854775809' out of range in input string"},
      {"[1e400]", "Number '1e400' out of range in input string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.message == nullptr) {
      EXPECT_NO_THROW(JToken::Parse(c.text));
      continue;
    }
    try {
      JToken::Parse(c.text);
      ADD_FAILURE() << "parsed";
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(JsonReader, OptionsTurnLeniencyOff) {
  JsonReader strict_quotes("['a']");
  strict_quotes.SetAllowSingleQuotedStrings(false);
  EXPECT_TRUE(strict_quotes.Read());
  EXPECT_THROW(strict_quotes.Read(), JsonException);
  JsonReader strict_comments("[/**/1]");
  strict_comments.SetAllowComments(false);
  EXPECT_TRUE(strict_comments.Read());
  EXPECT_THROW(strict_comments.Read(), JsonException);
}

TEST(JsonReader, TokenStream) {
  JsonReader reader(R"({"a":[1,2147483648,1.5,1e40,"s",true,null]} ignored)");
  std::vector<JsonToken> tokens;
  while (reader.Read()) tokens.push_back(reader.Token());
  EXPECT_EQ(tokens, (std::vector<JsonToken>{
                        JsonToken::ObjectStart, JsonToken::PropertyName, JsonToken::ArrayStart,
                        JsonToken::Int, JsonToken::Long, JsonToken::Float, JsonToken::Double,
                        JsonToken::String, JsonToken::Boolean, JsonToken::Null,
                        JsonToken::ArrayEnd, JsonToken::ObjectEnd}));
  EXPECT_TRUE(reader.EndOfJson());
  EXPECT_FALSE(reader.EndOfInput());
  JsonReader blank("  ");
  EXPECT_FALSE(blank.Read());
  EXPECT_TRUE(blank.EndOfInput());
  EXPECT_EQ(blank.Token(), JsonToken::None);
}

TEST(JsonReader, UnicodeText) {
  struct Case {
    const char* json_string;  // between the brackets of an array
    std::string text;
  };
  std::vector<Case> cases = {
      {R"("\u4E2D\u4e2d")", "中中"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
      {R"("\uD83D")", "\xEF\xBF\xBD"},
      {R"("\uDE00x")", "\xEF\xBF\xBDx"},
      {R"("\uD83Dx")", "\xEF\xBF\xBDx"},
      {R"("\uD83D\u0041")", "\xEF\xBF\xBD" "A"},
      {R"("\uD83D\uD83D\uDE00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"\"a\xFFz\"", "a\xEF\xBF\xBDz"},
      {"\"\xC0\xAF\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\"\xE4\xB8\"", "\xEF\xBF\xBD"},
      {"\"\xEF\xBF\xBD\"", "\xEF\xBF\xBD"},
      {R"("\u0000")", std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json_string);
    JArrayPtr arr = JArray::Parse(std::string("[") + c.json_string + "]");
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr[0]->AsString(), c.text);
  }
}

TEST(JsonReader, NestingIsBounded) {
  std::string ok = std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
  EXPECT_NE(JToken::Parse(ok), nullptr);
  std::string deep(100000, '[');
  try {
    JToken::Parse(deep);
    FAIL() << "parsed";
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "Input nests deeper than 512 levels");
  }
  std::string one_more = "[" + ok + "]";
  EXPECT_THROW(JToken::Parse(one_more), JsonException);
}

}  // namespace
}  // namespace xq
