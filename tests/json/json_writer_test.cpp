/*
 * Pins the exact text that tokens and JsonWriter produce. Some tests build tokens, by parsing or
 * by adding to a JObject or JArray, and compare their compact or indented text with a literal.
 * Others drive a JsonWriter directly through its start, name, value and end calls. The writer
 * remembers between calls which containers are open, whether a name awaits its value and the text
 * so far, so the order of the calls decides both the output and which call throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

TEST(JsonWriter, CompactAndIndentedForms) {
  JTokenPtr token = JToken::Parse(R"({"a":1,"b":[1,2],"c":{}})");
  EXPECT_EQ(token->ToString(), R"({"a":1,"b":[1,2],"c":{}})");
  // Indented output uses one tab a level and puts a space after the colon. An empty container
  // still breaks the line, and its closing bracket stands at the depth of its own key, so "c" ends
  // as a brace, a newline, one tab and a brace.
  EXPECT_EQ(token->ToFormatString(),
            "{\n"
            "\t\"a\": 1,\n"
            "\t\"b\": [\n"
            "\t\t1,\n"
            "\t\t2\n"
            "\t],\n"
            "\t\"c\": {\n"
            "\t}\n"
            "}");
  EXPECT_EQ(JObject::New()->ToFormatString(), "{\n}");
  EXPECT_EQ(JToken::Parse(R"({"e":[]})")->ToFormatString(), "{\n\t\"e\": [\n\t]\n}");
  EXPECT_EQ(JToken::Parse(R"([[],{"k":[3]}])")->ToFormatString(),
            "[\n\t[\n\t],\n\t{\n\t\t\"k\": [\n\t\t\t3\n\t\t]\n\t}\n]");
}

TEST(JsonWriter, StringEscapes) {
  struct Case {
    std::string text;
    const char* written;
  };
  // Text outside ASCII is written as UTF-16 units in uppercase hex. U+1F600 needs two: less
  // 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
  // The slash and the single quote pass unchanged, while 0x7F is escaped although it is ASCII. The
  // zero byte is built with a length, because a plain literal would end at it.
  std::vector<Case> cases = {
      {"中", R"("\u4E2D")"},
      {"\x1F", R"("\u001F")"},
      {"a/b", R"("a/b")"},
      {"\"\\", R"("\"\\")"},
      {"\n\r\t\f\b", R"("\n\r\t\f\b")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"\x7F~ ", R"("\u007F~ ")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
      {"\xC3\xA9", R"("\u00E9")"},
      {"bad\xFF", R"("bad\uFFFD")"},
      {"'", R"("'")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    auto arr = JArray::New();
    arr->Add(c.text);
    EXPECT_EQ(arr->ToString(), std::string("[") + c.written + "]");
    // and it reads back as the same text (malformed input comes back replaced)
    if (c.text != "bad\xFF") {
      EXPECT_EQ(JArray::Parse(arr->ToString())[0]->AsString(), c.text);
    }
  }
  auto obj = JObject::New();
  // Keys go through the same escaping as values.
  obj->Add("键\"", 1);
  EXPECT_EQ(obj->ToString(), R"({"\u952E\"":1})");
}

// Plain runs are copied eight bytes a step: an escape must be found at every place in such
// a step, and escapes back to back must keep asking for room as the text grows.
TEST(JsonWriter, EscapesAtEveryOffsetAndInLongText) {
  struct Piece {
    std::string text;
    const char* written;
  };
  // The cut-off sequence E4 B8 becomes one replacement character, not one for each byte. The tilde
  // is the counter-example: at 0x7E it sits just below the escaped 0x7F and must be copied as it
  // is.
  const std::vector<Piece> pieces = {
      {"\"", R"(\")"},
      {"\\", R"(\\)"},
      {"\n", R"(\n)"},
      {"\x01", R"(\u0001)"},
      {"\x7F", R"(\u007F)"},
      {"中", R"(\u4E2D)"},
      {"\xF0\x9F\x98\x80", R"(\uD83D\uDE00)"},
      {"\xFF", R"(\uFFFD)"},
      {"\xE4\xB8", R"(\uFFFD)"},
      {"~", "~"},
  };
  // Lengths 0 to 17 move the piece through two whole steps of eight and just into a third.
  for (size_t before = 0; before < 18; ++before) {
    for (const Piece& piece : pieces) {
      SCOPED_TRACE(std::to_string(before) + " " + piece.written);
      std::string plain(before, 'a');
      auto arr = JArray::New();
      // The trailing letters show that plain copying resumes after the escape and that a malformed
      // sequence does not swallow the byte behind it.
      arr->Add(plain + piece.text + "zz");
      EXPECT_EQ(arr->ToString(), "[\"" + plain + piece.written + "zz\"]");
    }
  }
  std::string chinese;
  std::string escaped;
  // A plain letter comes before every seventh character, so escapes arrive in runs of seven. Each
  // three-byte character grows to six, which takes 62858 bytes of input to 122858 bytes of output
  // for the key and again for the value.
  for (int i = 0; i < 20000; ++i) {
    chinese += i % 7 == 0 ? "a中" : "中";
    escaped += i % 7 == 0 ? "a\\u4E2D" : "\\u4E2D";
  }
  auto obj = JObject::New();
  obj->Add(chinese, chinese);
  EXPECT_EQ(obj->ToString(), "{\"" + escaped + "\":\"" + escaped + "\"}");
}

// The text asked for part way is the text so far, and writing goes on after it.
TEST(JsonWriter, TextAskedForPartWay) {
  JsonWriter writer;
  writer.WriteArrayStart();
  std::string expected = "[";
  for (int i = 0; i < 2000; ++i) {
    writer.Write("中" + std::to_string(i));
    expected += std::string(i == 0 ? "" : ",") + "\"\\u4E2D" + std::to_string(i) + "\"";
    // The array is still open here, so the text has no closing bracket. ASSERT stops at the first
    // mismatch, since later rounds would only repeat it.
    ASSERT_EQ(writer.ToString(), expected);
  }
  writer.WriteArrayEnd();
  EXPECT_EQ(writer.TakeText(), expected + "]");
}

TEST(JsonWriter, NumbersWithoutJsonFormAreNull) {
  auto arr = JArray::New();
  arr->Add(std::nan(""));
  arr->Add(std::numeric_limits<float>::infinity());
  arr->Add(-std::numeric_limits<double>::infinity());
  // This value would show as -1 if it were narrowed to a signed 32-bit integer.
  arr->Add(uint32_t{4294967295u});
  EXPECT_EQ(arr->ToString(), "[null,null,null,4294967295]");
  JsonWriter writer;
  writer.WriteArrayStart();
  // The largest unsigned 64-bit value does not fit int64_t, so it checks that the writer keeps
  // unsigned values unsigned.
  writer.Write(uint64_t{18446744073709551615u});
  writer.Write(static_cast<const char*>(nullptr));
  writer.WriteArrayEnd();
  EXPECT_EQ(writer.ToString(), "[18446744073709551615,null]");
}

TEST(JsonWriter, SharedTokenIsWrittenUnderEachKey) {
  auto shared = JToken::Create(5);
  auto obj = JObject::New();
  // Both keys hold the same token, which has just one name. The object must therefore write the
  // key of its own entry: after the token is added elsewhere its name is "elsewhere", yet obj
  // still writes "first" and "second".
  obj->Add("first", shared);
  obj->Add("second", shared);
  EXPECT_EQ(obj->ToString(), R"({"first":5,"second":5})");
  auto other = JObject::New();
  other->Add("elsewhere", obj["first"]);
  EXPECT_EQ(obj->ToString(), R"({"first":5,"second":5})");
  EXPECT_EQ(shared->Name(), "elsewhere");
}

TEST(JsonWriter, ValidationFailures) {
  using Steps = std::function<void(JsonWriter&)>;
  struct Case {
    const char* label;
    Steps steps;
    const char* message;
  };
  // In each case the last call is the one expected to throw; the calls before it are legal and
  // only bring the writer into the state under test.
  std::vector<Case> cases = {
      {"second top value",
       [](JsonWriter& w) {
         w.WriteArrayStart();
         w.WriteArrayEnd();
         w.WriteArrayStart();
       },
       "A complete JSON symbol has already been written"},
      {"array end in object",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WriteArrayEnd();
       },
       "Can't close an array here"},
      {"object end in array",
       [](JsonWriter& w) {
         w.WriteArrayStart();
         w.WriteObjectEnd();
       },
       "Can't close an object here"},
      {"object end while a value is due",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("k");
         w.WriteObjectEnd();
       },
       "Can't close an object here"},
      {"array where a name is due",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WriteArrayStart();
       },
       "Expected a property"},
      {"name in array",
       [](JsonWriter& w) {
         w.WriteArrayStart();
         w.WritePropertyName("k");
       },
       "Can't add a property here"},
      {"two names",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("k");
         w.WritePropertyName("j");
       },
       "Can't add a property here"},
      {"top-level value", [](JsonWriter& w) { w.Write(1); }, "Can't add a value here"},
      {"value where a name is due",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.Write(true);
       },
       "Can't add a value here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    JsonWriter writer;
    try {
      c.steps(writer);
      ADD_FAILURE() << "no failure";
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A lone number is refused in the indented form, like the top-level value in the table.
  EXPECT_THROW(JToken::Create(1)->ToFormatString(), JsonException);
  JsonWriter lax;
  // With validation off, the same Write(1) is accepted at top level.
  lax.SetValidate(false);
  lax.Write(1);
  EXPECT_EQ(lax.ToString(), "1");
}

TEST(JsonWriter, ResetAndIndentValue) {
  JsonWriter writer;
  writer.SetPrettyPrint(true);
  writer.SetIndentValue(2);
  writer.WriteArrayStart();
  writer.Write(1);
  writer.WriteArrayEnd();
  EXPECT_EQ(writer.ToString(), "[\n\t\t1\n]");
  // Reset drops the text but keeps the settings: the next object is still indented, by two tabs a
  // level.
  writer.Reset();
  EXPECT_EQ(writer.ToString(), "");
  writer.WriteObjectStart();
  writer.WritePropertyName("a");
  writer.WriteObjectStart();
  // Two levels are open, so "b" would have stood at four tabs; it now stands at two, and the inner
  // brace at one.
  writer.SetIndentValue(1);  // rescales the indentation in effect
  writer.WritePropertyName("b");
  writer.Write("x");
  writer.WriteObjectEnd();
  writer.WriteObjectEnd();
  EXPECT_EQ(writer.ToString(), "{\n\t\t\"a\": {\n\t\t\"b\": \"x\"\n\t}\n}");
}

}  // namespace
}  // namespace xq
