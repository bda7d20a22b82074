/*
 * Pins down how JSON text becomes tokens and trees: number kinds, accepted leniencies, exact error
 * messages, Unicode repair and the nesting limit. The tests mainly run tables of input and
 * expected result through the tree parser, and drive JsonReader directly where its options or
 * token order matter. Two of them slide input across the scanner's eight-byte steps, so a change
 * to those fast paths should be checked against them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

// Parses an object and returns its member "a".
JTokenPtr MemberOf(const std::string& json) {
  return JToken::Parse(json)["a"];
}

// How numbers are typed by their written form, and how they are written back.
TEST(JsonReader, NumberTyping) {
  struct Case {
    const char* text;
    const std::type_info& kind;
    const char* written;
  };
  // A number with a point or an exponent becomes a float unless it is too large for one, so 1e40
  // is a double while 1e-50 underflows to a float 0. A plain integer becomes a long just outside
  // the 32-bit range, from 2147483648 up or -2147483649 down. Floats are written with at most
  // seven significant digits, hence 3.141593.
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
    // A reference is needed so that typeid reports the node's own class rather than the pointer's.
    const JToken& a = *obj["a"];
    EXPECT_EQ(typeid(a), c.kind);
    EXPECT_EQ(obj->ToString(), std::string("{\"a\":") + c.written + "}");
  }
  // 0.1 is stored as a float, and widening keeps the float's rounding error, so the result is near
  // 0.1 but not equal to it.
  EXPECT_DOUBLE_EQ(MemberOf(R"({"a":0.1})")->AsDouble(), static_cast<double>(0.1f));
  EXPECT_NE(MemberOf(R"({"a":0.1})")->AsDouble(), 0.1);
}

TEST(JsonReader, ValuesAndLeniency) {
  // One text gathers the leniencies: comments before, between and after members, single-quoted
  // keys and values, and anything at all after the root closes.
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
  // The later of two equal keys sets the value, while the key keeps its first position.
  EXPECT_EQ(JObject::Parse(R"({"a":1,"a":2,"b":3})")->ToString(), R"({"a":2,"b":3})");
  // The escape here belongs to C++, so the parser sees a raw line break inside the string and
  // keeps it.
  EXPECT_EQ(JObject::Parse("{\"raw\":\"line\nbreak\"}")["raw"]->AsString(), "line\nbreak");
}

TEST(JsonReader, MalformedTextMessages) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::string invalid_token = "Invalid token '";
  // A token in the wrong place is reported by its kind or, for punctuation, by its decimal
  // character code: 93 is the closing square bracket, 125 the closing brace and 44 the comma. A
  // character that cannot continue the current token is quoted itself. In {1:2} the number comes
  // first and cannot end at a colon, so the colon is blamed. Text that breaks off early has one
  // message of its own. A null message marks text that must parse, because its fault lies after
  // the root value.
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
      // The whole message is compared, so any rewording has to be made in the table too.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(JsonReader, OptionsTurnLeniencyOff) {
  JsonReader strict_quotes("['a']");
  strict_quotes.SetAllowSingleQuotedStrings(false);
  // The first Read takes the opening bracket, which shows that the exception comes from the quoted
  // string after it.
  EXPECT_TRUE(strict_quotes.Read());
  EXPECT_THROW(strict_quotes.Read(), JsonException);
  JsonReader strict_comments("[/**/1]");
  strict_comments.SetAllowComments(false);
  // Here too the bracket is read first, so it is the comment that gets refused.
  EXPECT_TRUE(strict_comments.Read());
  EXPECT_THROW(strict_comments.Read(), JsonException);
}

TEST(JsonReader, TokenStream) {
  // The array holds one value of each scalar kind, and the numbers are chosen to give int, long,
  // float and double in turn.
  JsonReader reader(R"({"a":[1,2147483648,1.5,1e40,"s",true,null]} ignored)");
  std::vector<JsonToken> tokens;
  while (reader.Read()) tokens.push_back(reader.Token());
  EXPECT_EQ(tokens, (std::vector<JsonToken>{JsonToken::ObjectStart, JsonToken::PropertyName,
                                            JsonToken::ArrayStart, JsonToken::Int, JsonToken::Long,
                                            JsonToken::Float, JsonToken::Double, JsonToken::String,
                                            JsonToken::Boolean, JsonToken::Null,
                                            JsonToken::ArrayEnd, JsonToken::ObjectEnd}));
  // The JSON ends when the root closes, but the input does not, because the trailing word is still
  // unread.
  EXPECT_TRUE(reader.EndOfJson());
  EXPECT_FALSE(reader.EndOfInput());
  JsonReader blank("  ");
  // Blank input is no error: Read returns false at once and the token stays None.
  EXPECT_FALSE(blank.Read());
  EXPECT_TRUE(blank.EndOfInput());
  EXPECT_EQ(blank.Token(), JsonToken::None);
}

TEST(JsonReader, UnicodeText) {
  struct Case {
    const char* json_string;  // between the brackets of an array
    std::string text;
  };
  // A surrogate without its partner becomes U+FFFD, bytes EF BF BD, and the text after it is kept.
  // With two high surrogates and a low one, the first is replaced and the second pairs up. Bad raw
  // bytes are replaced too: C0 AF gives two marks, the encoded surrogate ED A0 80 gives three, and
  // the cut-off sequence E4 B8 gives one.
  std::vector<Case> cases = {
      {R"("\u4E2D\u4e2d")", "中中"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
      {R"("\uD83D")", "\xEF\xBF\xBD"},
      {R"("\uDE00x")", "\xEF\xBF\xBDx"},
      {R"("\uD83Dx")", "\xEF\xBF\xBDx"},
      {R"("\uD83D\u0041")",
       "\xEF\xBF\xBD"
       "A"},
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

// Strings are scanned eight bytes a step: what stops a plain run (an escape, a quote, a
// byte from 0x80 up, the end of the input) must be found at every place in such a step.
TEST(JsonReader, StringStopsAtEveryOffset) {
  // The two forms differ where the piece is an escape or a bad byte; otherwise they are the same.
  struct Piece {
    const char* json;  // as written inside the quotes
    std::string text;  // as read
  };
  const std::vector<Piece> pieces = {
      {R"(\")", "\""},
      {R"(\\)", "\\"},
      {R"(\n)", "\n"},
      {R"(\u4E2D)", "中"},
      {R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},
      {R"(\uD83D)", "\xEF\xBF\xBD"},
      {"中", "中"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"'", "'"},
  };
  // Prefixes of 0 to 17 bytes put the piece at each place of an eight-byte step at least twice.
  for (size_t before = 0; before < 18; ++before) {
    for (const Piece& piece : pieces) {
      // The piece ends the string, has a single byte after it, or has more than a full step after
      // it.
      for (size_t after : {0, 1, 9}) {
        SCOPED_TRACE(std::to_string(before) + " " + piece.json + " " + std::to_string(after));
        std::string plain_before(before, 'a');
        std::string plain_after(after, 'z');
        std::string expected = plain_before + piece.text + plain_after;
        std::string inner = plain_before + piece.json + plain_after;
        // Within single quotes an apostrophe would end the string, so that piece alone needs a
        // backslash here.
        std::string quote_escaped = piece.text == "'" ? "\\'" : piece.json;
        std::string single_quoted = "'" + plain_before + quote_escaped + plain_after + "'";
        // The same literal serves as key and as value, so member names go through the same offsets
        // as strings.
        JObjectPtr obj =
            JObject::Parse("{\"" + inner + "\":\"" + inner + "\",'q':" + single_quoted + "}");
        ASSERT_NE(obj, nullptr);
        ASSERT_EQ(obj->Count(), 2);
        EXPECT_EQ(obj->Keys()[0], expected);
        EXPECT_EQ(obj[expected]->AsString(), expected);
        EXPECT_EQ(obj["q"]->AsString(), expected);
        // With the closing quote missing the scan reaches the end of the input and must throw
        // there rather than read on.
        EXPECT_THROW(JToken::Parse("[\"" + inner), JsonException);
      }
    }
  }
  // Many decoded strings in one text share the lexer's buffer.
  std::string many = "[";
  // Each string holds an escape, so it has to be decoded and cannot be taken straight from the
  // input.
  for (int i = 0; i < 300; ++i)
    many += std::string(i == 0 ? "" : ",") + "\"\\u4E2D" + std::to_string(i) + "\"";
  JArrayPtr decoded = JArray::Parse(many + "]");
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->Count(), 300);
  EXPECT_EQ(decoded[299]->AsString(), "中299");
  // A string that runs to the end of the input at every length.
  for (size_t length = 0; length < 18; ++length) {
    try {
      JToken::Parse("[\"" + std::string(length, 'a'));
      ADD_FAILURE() << length;
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), "Input doesn't evaluate to proper JSON text");
    }
  }
}

// Integers are read eight digits a step: every length up to the long's limits, and each
// way a number can end.
TEST(JsonReader, IntegersOfEveryLength) {
  // The full 19 digits are still below the largest long, so stoll cannot overflow on any prefix.
  const std::string digits = "1234567890123456789";
  for (size_t length = 1; length <= digits.size(); ++length) {
    for (const char* sign : {"", "-"}) {
      std::string text = sign + digits.substr(0, length);
      SCOPED_TRACE(text);
      int64_t value = std::stoll(text);
      // A number may be followed by a bracket, a blank, a comma or a line break, and none of these
      // may change its value.
      for (const char* end : {"]", " ]", ",0]", "\n]"}) {
        JArrayPtr arr = JArray::Parse("[" + text + end);
        ASSERT_NE(arr, nullptr);
        EXPECT_EQ(arr[0]->AsLong(), value);
        // The switch comes after ten digits: 1234567890 fits an int, 12345678901 does not.
        bool fits_int = value >= INT32_MIN && value <= INT32_MAX;
        const JToken& token = *arr[0];
        EXPECT_EQ(typeid(token), fits_int ? typeid(JInt) : typeid(JLong));
      }
      try {
        // The missing bracket makes the digits run to the very end of the input, so the scan must
        // stop there at every length.
        JToken::Parse("[" + text);
        ADD_FAILURE() << "parsed";
      } catch (const JsonException& e) {
        EXPECT_STREQ(e.what(), "Input doesn't evaluate to proper JSON text");
      }
    }
  }
  struct Case {
    const char* text;
    int64_t value;
  };
  // Eight nines fill one step exactly and eighteen fill two with two digits left over; the other
  // rows sit on the limits of int and long.
  const std::vector<Case> limits = {
      {"99999999", 99999999},
      {"999999999999999999", 999999999999999999},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"0", 0},
      {"-0", 0},
  };
  for (const auto& c : limits) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JArray::Parse(std::string("[") + c.text + "]")[0]->AsLong(), c.value);
  }
  // The first two lie one past each limit of a long. The third is 2^64, which would wrap round to
  // 0 in unsigned 64-bit arithmetic and must still be refused.
  for (const char* text : {"9223372036854775808", "-9223372036854775809", "18446744073709551616",
                           "100000000000000000000"}) {
    EXPECT_THROW(JToken::Parse(std::string("[") + text + "]"), JsonException) << text;
  }
  // The letter comes right after a full step of eight digits, and in the next line after two steps
  // and two single digits.
  EXPECT_THROW(JToken::Parse("[12345678x]"), JsonException);
  EXPECT_THROW(JToken::Parse("[123456789012345678a]"), JsonException);
}

TEST(JsonReader, NestingIsBounded) {
  std::string ok =
      std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
  // Exactly kMaxDepth levels must still parse; the last check adds one more and must throw.
  EXPECT_NE(JToken::Parse(ok), nullptr);
  // These brackets are never closed, so the depth message also shows that the limit is applied on
  // the way down, before the end of the input is reached.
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
