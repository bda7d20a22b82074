// Seeded random inputs: generated documents must read as the tree they were written from
// and survive a write/read cycle; damaged documents and random bytes must fail cleanly
// with JsonException. Bounded by iteration counts, so the run time is fixed.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "framework/json/json_reader.h"
#include "framework/json/jtoken.h"
#include "tests/json/json_input_check.h"

namespace xq {
namespace {

// Exact demands the same node class on both sides, while AsWritten lets two numbers of different
// classes match if their text agrees.
enum class Kinds { Exact, AsWritten };

// Two trees are alike when they have the same shape, keys, kinds and values; numbers are
// compared by their written text, which is all the writer keeps of them. As written, a
// whole float or double may come back as an integer kind (1.0 is written as 1).
::testing::AssertionResult Alike(const JToken& a, const JToken& b, Kinds kinds = Kinds::Exact,
                                 const std::string& path = "$") {
  bool both_numbers = a.IsNumber() && b.IsNumber();
  // typeid on a reference gives the node's dynamic class, so a JInt and a JLong differ here even
  // when their values are equal.
  if (typeid(a) != typeid(b) && !(both_numbers && kinds == Kinds::AsWritten)) {
    return ::testing::AssertionFailure()
           << path << ": " << typeid(a).name() << " vs " << typeid(b).name();
  }
  if (a.IsObject()) {
    JObjectPtr x = a.GetObject();
    JObjectPtr y = b.GetObject();
    // Once the keys are known to be equal, looking up y by each key of x cannot miss.
    if (x->Keys() != y->Keys()) return ::testing::AssertionFailure() << path << ": keys differ";
    for (const auto& [key, value] : *x) {
      // The path grows with each level, for example $.a[2], so a failure names the exact node.
      auto result = Alike(*value, *y[key], kinds, path + "." + key);
      if (!result) return result;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.IsArray()) {
    if (a.Count() != b.Count()) return ::testing::AssertionFailure() << path << ": counts differ";
    for (int i = 0; i < a.Count(); ++i) {
      auto result = Alike(*a[i], *b[i], kinds, path + "[" + std::to_string(i) + "]");
      if (!result) return result;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.ToString() != b.ToString()) {
    return ::testing::AssertionFailure() << path << ": " << a.ToString() << " vs " << b.ToString();
  }
  return ::testing::AssertionSuccess();
}

// Builds a random tree and, independently of the writer, a text for it with random blanks,
// comments, quote styles and escapes.
class RandomDocument {
 public:
  // The seed fixes the document, so a failing seed can be replayed alone.
  explicit RandomDocument(uint32_t seed) : rng_(seed) {}

  // Appends to text while it builds the tree, so the two stay in step. The root is an object or an
  // array because the parser refuses a bare scalar.
  JTokenPtr Build(std::string& text) { return Pick(2) ? Object(text, 0) : Array(text, 0); }

 private:
  // Returns 0 to n - 1 with equal chance; n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Four of the eight outcomes add something, so about half the gaps stay empty.
  void Blank(std::string& text) {
    switch (Pick(8)) {
      case 0:
        text += " ";
        break;
      case 1:
        text += "\n\t";
        break;
      // a number ends only at a blank or a bracket, so comments follow a blank
      case 2:
        text += " /* c */";
        break;
      case 3:
        // The newline is part of the comment; without it the rest of the document would be
        // swallowed.
        text += " // line\n";
        break;
      default:
        break;
    }
  }

  JTokenPtr Object(std::string& text, int depth) {
    auto obj = JObject::New();
    text += "{";
    // Up to five members near the root but at most one from depth 4 on, which keeps deep branches
    // thin.
    int members = Pick(depth < 4 ? 6 : 2);
    for (int i = 0; i < members; ++i) {
      if (i > 0) text += ",";
      Blank(text);
      std::string key = Text();
      WriteString(text, key);
      Blank(text);
      text += ":";
      Blank(text);
      // Text can produce the same key twice, the empty one for instance. Set then replaces the
      // earlier value, which is also what the parser does with a repeated key, so the tree and the
      // text still agree.
      obj->Set(key, Value(text, depth + 1));
      Blank(text);
    }
    text += "}";
    return obj;
  }

  JTokenPtr Array(std::string& text, int depth) {
    auto arr = JArray::New();
    text += "[";
    int elements = Pick(depth < 4 ? 6 : 2);
    for (int i = 0; i < elements; ++i) {
      if (i > 0) text += ",";
      Blank(text);
      arr->Add(Value(text, depth + 1));
      Blank(text);
    }
    text += "]";
    return arr;
  }

  JTokenPtr Value(std::string& text, int depth) {
    // From depth 6 on only cases 0 to 7 can come up. That leaves out the two containers and so
    // ends the recursion.
    switch (Pick(depth < 6 ? 10 : 8)) {
      case 0:
        text += "null";
        return JNull::New();
      case 1: {
        bool b = Pick(2);
        text += b ? "true" : "false";
        return JToken::Create(b);
      }
      case 2: {
        int32_t v = static_cast<int32_t>(rng_());
        text += std::to_string(v);
        return JToken::Create(v);
      }
      case 3: {
        int64_t v = static_cast<int64_t>((uint64_t{rng_()} << 32) | rng_());
        // A value in the int range would be read back as a JInt, so it is moved up by 2^40: 5
        // becomes 1099511627781, which only a long can hold.
        if (v >= INT32_MIN && v <= INT32_MAX) v += int64_t{1} << 40;
        text += std::to_string(v);
        return JToken::Create(v);
      }
      case 4: {
        float v = std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng_);
        char buffer[32];
        // Nine significant digits are enough to recover a float exactly, so the parsed value
        // matches the model in either format.
        std::snprintf(buffer, sizeof buffer, Pick(2) ? "%.9g" : "%.9E", static_cast<double>(v));
        std::string written = buffer;
        // %.9g prints a whole value such as 5 without a point, and the reader would type that as
        // an integer. Appending .0 keeps it a float.
        if (written.find_first_of(".eE") == std::string::npos) written += ".0";
        text += written;
        return JToken::Create(v);
      }
      case 5: {
        // The range starts above the largest float, about 3.4e38, so the reader has to choose a
        // double.
        double v = std::uniform_real_distribution<double>(1e39, 1e300)(rng_);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17e", Pick(2) ? v : -v);
        text += buffer;
        // The model takes its value from the printed text, sign included, so it holds what a
        // correct reader gets from the same digits.
        return JToken::Create(std::stod(buffer));
      }
      case 6:
      // Strings take two cases and so come up twice as often as any other kind.
      case 7: {
        std::string s = Text();
        WriteString(text, s);
        return JToken::Create(s);
      }
      case 8:
        // The depth is passed on unchanged because the enclosing container already added one.
        return Object(text, depth);
      default:
        return Array(text, depth);
    }
  }

  // Random text mixing ASCII, quotes, controls, Chinese and characters beyond the basic plane.
  std::string Text() {
    // The samples cover each UTF-8 length: 0x7F is the last one-byte character, 0xE9 takes two
    // bytes, 0x4E2D three and 0x1F600 four. There are no surrogates, so the encoded text is valid.
    static const char32_t kSamples[] = {'a',  'Z',  '0',    ' ',    '"',    '\'',
                                        '\\', '/',  '\n',   '\t',   1,      0x1F,
                                        0x7F, 0xE9, 0x4E2D, 0x8C61, 0xFFFD, 0x1F600};
    std::string s;
    int length = Pick(8);
    for (int i = 0; i < length; ++i) {
      char32_t c = kSamples[Pick(static_cast<int>(std::size(kSamples)))];
      utf8_append(s, c);
    }
    return s;
  }

  // Encodes one character as UTF-8: a lead byte carrying the length and the top bits, then six
  // bits in each following byte. For example 0x4E2D becomes E4 B8 AD and 0xE9 becomes C3 A9.
  static void utf8_append(std::string& s, char32_t c) {
    if (c < 0x80) {
      s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (c >> 6)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (c >> 12)));
      s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (c >> 18)));
      s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }

  // Writes s as a quoted literal and chooses at random between raw and escaped forms that must
  // read back the same. It expects whole UTF-8 sequences, as Text makes them, because it looks
  // ahead from a lead byte without checking the length.
  void WriteString(std::string& text, const std::string& s) {
    char quote = Pick(4) == 0 ? '\'' : '"';
    text += quote;
    for (size_t i = 0; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      // Only the backslash and the quote in use must be escaped; the other kind of quote may stand
      // raw.
      if (c == static_cast<unsigned char>(quote) || c == '\\') {
        text += '\\';
        text += static_cast<char>(c);
      } else if (c == '/' && Pick(2)) {
        text += "\\/";
      } else if (c == '\n' && Pick(2)) {
        // When this branch is not picked the newline is written raw, which the reader accepts
        // inside a string.
        text += "\\n";
      } else if (c >= 0xE0 && c < 0xF0 && Pick(2)) {
        // a three-byte character as a \u escape, hex digits in either case
        char32_t cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, Pick(2) ? "\\u%04X" : "\\u%04x",
                      static_cast<unsigned>(cp));
        text += buffer;
        // Together with the loop's own step this passes all three bytes of the character.
        i += 2;
      } else if (c >= 0xF0 && Pick(2)) {
        char32_t cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                      (s[i + 3] & 0x3F);
        // Splits a character beyond 0xFFFF into a surrogate pair. For 0x1F600 the remainder is
        // 0xF600; its upper bits give D83D and its lower ten bits give DE00.
        cp -= 0x10000;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "\\u%04X\\u%04X",
                      0xD800 + (static_cast<unsigned>(cp) >> 10),
                      0xDC00 + (static_cast<unsigned>(cp) & 0x3FF));
        text += buffer;
        // Three more bytes here and one from the loop cover the four-byte sequence.
        i += 3;
      } else {
        text += static_cast<char>(c);
      }
    }
    text += quote;
  }

  std::mt19937 rng_;
};

TEST(JsonRandomInput, GeneratedDocumentsReadAsWrittenAndSurviveAWriteCycle) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    std::string text;
    JTokenPtr model = RandomDocument(seed).Build(text);
    JTokenPtr parsed = JToken::Parse(text);
    ASSERT_NE(parsed, nullptr) << text;
    // The first parse must match the model in node classes too, since the text was written to
    // force each number's kind.
    ASSERT_TRUE(Alike(*model, *parsed)) << text;
    std::string compact = parsed->ToString();
    // After a write a whole float may come back as an integer, so from here on only the written
    // text of numbers is compared.
    ASSERT_TRUE(Alike(*parsed, *JToken::Parse(compact), Kinds::AsWritten)) << compact;
    ASSERT_TRUE(Alike(*parsed, *JToken::Parse(parsed->ToFormatString()), Kinds::AsWritten));
    // The compact text must be a fixed point: reading and writing it again changes nothing.
    ASSERT_EQ(JToken::Parse(compact)->ToString(), compact);
    // A copy never passes through text, so it has to keep the exact kinds.
    ASSERT_TRUE(Alike(*parsed, *parsed->Copy()));
  }
}

// A few random edits: bytes removed, inserted or replaced from JSON's own alphabet, or the
// text cut short.
std::string Damage(std::string text, std::mt19937& rng) {
  // The last four bytes are the three of one Chinese character and 0xFF, which never occurs in
  // UTF-8. They are picked singly, so inserts tend to leave broken sequences.
  static const std::string alphabet = "{}[],:\"'\\/*-+.0123456789eEtrufalsn \n\xE4\xB8\xAD\xFF";
  int edits = 1 + static_cast<int>(rng() % 4);
  // Stops once the text is empty, because the position below is taken modulo its size.
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = rng() % text.size();
    switch (rng() % 4) {
      case 0:
        // Removes one to three bytes; erase itself clamps a count that runs past the end.
        text.erase(at, 1 + rng() % 3);
        break;
      case 1:
        text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        break;
      case 2:
        text[at] = alphabet[rng() % alphabet.size()];
        break;
      default:
        // A position of 0 leaves nothing, which ends the loop.
        text.resize(at);
        break;
    }
  }
  return text;
}

TEST(JsonRandomInput, DamagedDocumentsFailCleanly) {
  std::mt19937 rng(20240601);
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::string text;
    // Only the text matters here, so the tree is dropped.
    RandomDocument(seed).Build(text);
    for (int round = 0; round < 10; ++round) {
      std::string damaged = Damage(text, rng);
      // An empty result means the text was either refused with JsonException or parsed and
      // settled. Any other exception escapes the check and fails the test.
      ASSERT_EQ(test::CheckArbitraryInput(damaged), "") << damaged;
    }
  }
}

// The value at the pull reader's current token, read on through its end.
JTokenPtr ReaderValue(JsonReader& reader) {
  auto next = [&reader] {
    // Text that breaks off should raise JsonException inside Read. A plain false in the middle of
    // a value is a reader error, and logic_error keeps it from passing as a refusal.
    if (!reader.Read()) throw std::logic_error("the reader stopped inside a value");
  };
  switch (reader.Token()) {
    case JsonToken::ObjectStart: {
      auto obj = JObject::New();
      // Each turn starts on a member name and ends on the last token of its value; next then
      // reaches another name or the closing brace.
      for (next(); reader.Token() != JsonToken::ObjectEnd; next()) {
        if (reader.Token() != JsonToken::PropertyName) throw std::logic_error("no member name");
        std::string key = reader.StringValue();
        next();
        obj->Set(key, ReaderValue(reader));
      }
      return obj;
    }
    case JsonToken::ArrayStart: {
      auto arr = JArray::New();
      for (next(); reader.Token() != JsonToken::ArrayEnd; next()) arr->Add(ReaderValue(reader));
      return arr;
    }
    case JsonToken::Int:
      return JToken::Create(reader.IntValue());
    case JsonToken::Long:
      return JToken::Create(reader.LongValue());
    case JsonToken::Float:
      return JToken::Create(reader.FloatValue());
    case JsonToken::Double:
      return JToken::Create(reader.DoubleValue());
    case JsonToken::String:
      return JToken::Create(reader.StringValue());
    case JsonToken::Boolean:
      return JToken::Create(reader.BoolValue());
    case JsonToken::Null:
      return JNull::New();
    default:
      throw std::logic_error("a token where a value belongs");
  }
}

// What one grammar made of a text: the tree, or the message it refused the text with.
struct Outcome {
  JTokenPtr tree;
  std::string refusal;
};

template <class Read>
Outcome Attempt(Read read) {
  // Only JsonException counts as a refusal; anything else goes through to the test and fails it.
  try {
    return {read(), ""};
  } catch (const JsonException& e) {
    return {nullptr, e.what()};
  }
}

// The tree builder and the pull reader on the same text: both accept it as the same tree, or
// both refuse it with the same message.
::testing::AssertionResult GrammarsAgree(const std::string& text) {
  const Outcome tree = Attempt([&] { return JToken::Parse(text); });
  const Outcome pulled = Attempt([&] {
    JsonReader reader(text);
    // Reads a single root value and stops, because JToken::Parse also ignores what follows the
    // root.
    return reader.Read() ? ReaderValue(reader) : nullptr;
  });
  // Two accepted texts both have an empty refusal, so this one comparison covers accept against
  // refuse as well as differing messages.
  if (tree.refusal != pulled.refusal)
    return ::testing::AssertionFailure()
           << "refusals differ: \"" << tree.refusal << "\" vs \"" << pulled.refusal << "\"";
  if (!tree.tree || !pulled.tree) {
    // At least one tree is null here. Both are null when the text was refused alike or was blank,
    // and that counts as agreement.
    if (tree.tree != pulled.tree) return ::testing::AssertionFailure() << "one read nothing";
    return ::testing::AssertionSuccess();
  }
  return Alike(*tree.tree, *pulled.tree);
}

TEST(JsonRandomInput, TreeBuilderAndPullReaderAgree) {
  std::mt19937 rng(977);
  int refused = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::string text;
    RandomDocument(seed).Build(text);
    ASSERT_TRUE(GrammarsAgree(text)) << text;
    for (int round = 0; round < 10; ++round) {
      const std::string damaged = Damage(text, rng);
      ASSERT_TRUE(GrammarsAgree(damaged)) << damaged;
      // OptParse gives the null default instead of throwing, so this counts the damaged texts that
      // yield no tree.
      refused += JToken::OptParse(damaged, nullptr) == nullptr;
    }
  }
  EXPECT_GT(refused, 1000);  // the damage mostly breaks the text: both paths are exercised
}

TEST(JsonRandomInput, RandomBytesFailCleanly) {
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes(rng() % 64, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    // Every odd round gets an opening bracket so that parsing goes beyond the first byte: i = 1
    // adds a square one and i = 3 a curly one.
    if (i % 2) bytes.insert(0, 1, "[{"[i % 4 / 2]);
    ASSERT_EQ(test::CheckArbitraryInput(bytes), "");
    ASSERT_TRUE(GrammarsAgree(bytes));
  }
}

TEST(JsonRandomInput, LargeInputs) {
  std::string big(10 * 1024 * 1024, 'x');
  big[12345] = '\n';
  JArrayPtr arr = JArray::Parse("[\"" + big + "\"]");
  ASSERT_NE(arr, nullptr);
  EXPECT_EQ(arr[0]->AsString().size(), big.size());
  // The raw newline is written as two characters, so the text grows by one there and by four for
  // the quotes and brackets.
  EXPECT_EQ(arr->ToString().size(), big.size() + 5);  // quotes, brackets and one escape
  EXPECT_THROW(JToken::Parse("[\"" + big), JsonException);
  // This text is balanced, so only its depth can make the parser refuse it.
  EXPECT_THROW(JToken::Parse(std::string(100000, '[') + std::string(100000, ']')), JsonException);
  EXPECT_THROW(JToken::Parse(std::string(100000, '{')), JsonException);
  std::string wide = "[";
  for (int i = 0; i < 200000; ++i) wide += "1,";
  wide += "1]";
  EXPECT_EQ(JArray::Parse(wide)->Count(), 200001);
  std::string many_keys = "{";
  for (int i = 0; i < 50000; ++i) {
    // The keys repeat after 25000, so 50000 members leave 25000 distinct keys, and "end" makes
    // 25001. k7 is written with 7 and later with 25007, and the later value stays.
    many_keys.append("\"k").append(std::to_string(i % 25000)).append("\":");
    many_keys.append(std::to_string(i)).append(",");
  }
  many_keys += "\"end\":0}";
  JObjectPtr obj = JObject::Parse(many_keys);
  EXPECT_EQ(obj->Count(), 25001);
  EXPECT_EQ(obj["k7"]->AsInt(), 25007);
}

}  // namespace
}  // namespace xq
