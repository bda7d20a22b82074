/*
 * Exercises the JSON token tree through its public calls. Trees are built by parsing text, by
 * Create from plain C++ values or by Add, and results are mostly checked through their printed
 * text. Pointer comparisons are used where the question is whether a token is shared or
 * duplicated. The parsing test sets apart the failures that give nullptr, an exception or the
 * caller's fallback. The tests share no tokens, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

TEST(JTokenTree, MergeCombinesObjectsAndArrays) {
  JObjectPtr target = JObject::Parse(R"({"a":{"x":1},"b":[1,2]})");
  JObjectPtr source = JObject::Parse(R"({"a":{"y":2},"b":[3],"c":4})");
  // Merge returns its target, not a new object, so the pointers must match.
  EXPECT_EQ(target->Merge(source), target);
  // Arrays merge index by index and are not appended: [1,2] with [3] gives [3,2], because the
  // source only has index 0. Objects merge key by key, so "a" keeps x and gains y.
  EXPECT_EQ(target->ToString(), R"({"a":{"x":1,"y":2},"b":[3,2],"c":4})");
  // What was merged in is a copy: changing the source later leaves the target alone.
  source["a"]->AsObject()->Add("y", 9);
  EXPECT_EQ(target["a"]["y"]->AsInt(), 2);
}

TEST(JTokenTree, MergeReplacesMismatchedKindsAndIgnoresItself) {
  JObjectPtr target = JObject::Parse(R"({"a":{"x":1},"b":[1,{"k":1}],"c":[5]})");
  // "a" and "c" change between object and array, so the source's value replaces the old one whole.
  // Inside "b", 1 gives way to [0], the two objects at index 1 merge, and 7 lands at index 2, past
  // the old end.
  target->Merge(JObject::Parse(R"({"a":[1],"b":[[0],{"j":2},7],"c":{"z":0}})"));
  EXPECT_EQ(target->ToString(), R"({"a":[1],"b":[[0],{"k":1,"j":2},7],"c":{"z":0}})");
  std::string before = target->ToString();
  // Merging a container into itself, at the root or further down, or merging null must change
  // nothing. An array that appended its source would double in length here.
  target->Merge(target);
  target["b"]->AsArray()->Merge(target["b"]->AsArray());
  target->Merge(nullptr);
  EXPECT_EQ(target->ToString(), before);
}

TEST(JTokenTree, CopyIsDeepAndUnnamed) {
  JObjectPtr original = JObject::Parse(R"({"p":{"list":[1,"two",null,true,2.5]}})");
  JTokenPtr copy = original["p"]->Copy();
  // The token was stored under "p", but its copy belongs to no object yet and so has an empty
  // name.
  EXPECT_EQ(copy->Name(), "");
  EXPECT_EQ(copy->ToString(), original["p"]->ToString());
  EXPECT_NE(copy["list"], original["p"]["list"]);
  original["p"]["list"]->AsArray()->Add(9);
  // The original list has six items after the Add, so a count of five shows that the copy owns its
  // own list.
  EXPECT_EQ(copy["list"]->Count(), 5);
  EXPECT_TRUE(*copy["list"][0] == *original["p"]["list"][0]);
  EXPECT_TRUE(std::make_shared<JNone>("k")->Copy()->IsNone());
  EXPECT_EQ(std::make_shared<JNone>("k")->Copy()->Name(), "");
}

// Far deeper than the parser reads: arrays and objects in turn, a number at the bottom.
TEST(JTokenTree, CopyOfAVeryDeepTreeBuiltThroughTheApi) {
  // At this depth, code that recursed once per level could run out of stack, be it in Copy or when
  // the two trees are freed at the end of the test.
  constexpr int kDepth = 100000;
  JArrayPtr root = JArray::New();
  JTokenPtr level = root;
  for (int i = 1; i < kDepth; ++i) {
    // The root is an array, so odd steps add objects and even steps arrays. The last step, 99999,
    // is odd, which is why the bottom level can take "leaf" by key.
    JTokenPtr next = i % 2 ? JTokenPtr(JObject::New()) : JTokenPtr(JArray::New());
    if (level->IsArray()) {
      level->AsArray()->Add(next);
    } else {
      level->AsObject()->Add("k", next);
    }
    level = next;
  }
  level->AsObject()->Add("leaf", 7);

  JTokenPtr copy = root->Copy();
  JTokenPtr at = copy;
  int depth = 1;
  // A lookup that finds nothing gives a JNone, which ends the walk. The bottom object has no "k",
  // so the loop stops with "at" on that object and a depth of 1 for the root plus 99999 steps.
  for (JTokenPtr next = copy[0]; !next->IsNone(); next = next->IsArray() ? next[0] : next["k"]) {
    at = next;
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_EQ(at["leaf"]->AsInt(), 7);
  EXPECT_NE(copy[0], root[0]);
  // Only the top of a copy loses its name; tokens inside it keep their keys.
  EXPECT_EQ(copy[0]["k"]->Name(), "k");
}

TEST(JTokenTree, EqualityKeepsTheExactKind) {
  struct Case {
    JTokenPtr a;
    JTokenPtr b;
    bool equal;
  };
  auto obj = JObject::New();
  // Scalars are equal only with the same number type and value, so int 1 differs from int64_t 1,
  // and NaN differs from NaN. Objects and arrays are equal only to themselves, even when empty.
  // The name of a JNone does not count.
  std::vector<Case> cases = {
      {JToken::Create(1), JToken::Create(1), true},
      {JToken::Create(1), JToken::Create(int64_t{1}), false},
      {JToken::Create(1.0f), JToken::Create(1.0), false},
      {JToken::Create(0.5f), JToken::Create(0.5f), true},
      {JToken::Create(std::nan("")), JToken::Create(std::nan("")), false},
      {JToken::Create("a"), JToken::Create("a"), true},
      {JToken::Create("a"), JToken::Create("A"), false},
      {JToken::Create(true), JToken::Create(true), true},
      {JToken::Create(true), JToken::Create(1), false},
      {std::make_shared<JNone>("x"), std::make_shared<JNone>("y"), true},
      {JNull::New(), JNull::New(), true},
      {JNull::New(), std::make_shared<JNone>(), false},
      {JObject::New(), JObject::New(), false},
      {obj, obj, true},
      {JArray::New(), JArray::New(), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(*cases[i].a == *cases[i].b, cases[i].equal);
    EXPECT_EQ(JToken::Equal(cases[i].a.get(), cases[i].b.get()), cases[i].equal);
  }
  // The static form also takes null pointers: two are equal, but a null pointer is not the same as
  // a JNull token.
  EXPECT_TRUE(JToken::Equal(nullptr, nullptr));
  EXPECT_FALSE(JToken::Equal(JNull::New().get(), nullptr));
}

TEST(JTokenTree, CreateFromPlainValues) {
  enum Small : uint8_t { kSeven = 7 };
  std::optional<int> none_int;
  const char* no_text = nullptr;
  std::list<std::vector<int>> nested = {{1, 2}, {}};
  struct Case {
    JTokenPtr token;
    const char* json;  // inside an array
    JType type;
  };
  std::vector<Case> cases = {
      {JToken::Create(true), "true", JType::Bool},
      {JToken::Create(short{-3}), "-3", JType::Number},
      {JToken::Create(uint16_t{65535}), "65535", JType::Number},
      {JToken::Create(uint32_t{4000000000u}), "4000000000", JType::Number},
      {JToken::Create(size_t{12}), "12", JType::Number},
      {JToken::Create(kSeven), "7", JType::Number},
      {JToken::Create(std::string("s")), "\"s\"", JType::String},
      {JToken::Create(std::string_view("v")), "\"v\"", JType::String},
      {JToken::Create(no_text), "null", JType::Null},
      {JToken::Create(nullptr), "null", JType::Null},
      {JToken::Create(none_int), "null", JType::Null},
      {JToken::Create(std::optional<double>(2.5)), "2.5", JType::Number},
      {JToken::Create(nested), "[[1,2],[]]", JType::Array},
      {JToken::Create(JArrayPtr()), "null", JType::Null},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(c.token->Type(), c.type);
    auto arr = JArray::New();
    arr->Add(c.token);
    EXPECT_EQ(arr->ToString(), std::string("[") + c.json + "]");
  }
  // The C++ type picks the token class, not the value: uint32_t{1} would fit an int, yet gives a
  // JLong because the type reaches 4294967295.
  EXPECT_TRUE(dynamic_cast<JLong*>(JToken::Create(uint32_t{1}).get()) != nullptr);
  EXPECT_TRUE(dynamic_cast<JInt*>(JToken::Create(int8_t{1}).get()) != nullptr);
  // 2^63 is one more than int64_t can hold, so it must throw and not wrap to a negative number.
  // The size_t 12 above is accepted because it fits.
  EXPECT_THROW(JToken::Create(uint64_t{1} << 63), JInvalidTypeException);
  auto shared = JObject::New();
  EXPECT_EQ(JToken::Create(shared), shared);  // a token is returned unchanged
}

struct Player : IToJson {
  explicit Player(int player_id) : id(player_id) {}
  int id;
  JObjectPtr ToJson() const override {
    auto obj = JObject::New();
    obj->Add("id", id);
    return obj;
  }
};

TEST(JTokenTree, ArraysFromAndToLists) {
  std::vector<Player> players = {Player(1), Player(2)};
  EXPECT_EQ(JArray::From(players)->ToString(), R"([{"id":1},{"id":2}])");
  std::vector<std::shared_ptr<Player>> pointers = {std::make_shared<Player>(3)};
  EXPECT_EQ(JArray::From(pointers)->ToString(), R"([{"id":3}])");
  EXPECT_EQ(JArray::From(players, [](const Player& p) { return p.id * 10; })->ToString(),
            "[10,20]");
  JArrayPtr arr = JArray::Parse("[4,5,6]");
  EXPECT_EQ(arr->ToArray<int>([](const JTokenPtr& t) { return t->AsInt() + 1; }),
            (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(arr->ToList<int>([](const JTokenPtr& t) { return t->AsInt(); }),
            (std::vector<int>{4, 5, 6}));
  // Without a converter the two calls differ: ToArray gives one default value per element, here
  // three zeros, while ToList gives an empty list.
  EXPECT_EQ(arr->ToArray<int>(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(arr->ToList<int>().empty());
  EXPECT_EQ(JArray(std::vector<std::string>{"a", "b"}).ToString(), R"(["a","b"])");
  auto range = JArray::New();
  range->AddRange(*arr);
  EXPECT_EQ(range[0], arr[0]);  // the same tokens, shared
  JObjectPtr obj = JObject::New();
  EXPECT_EQ(obj->ToJson(), obj);
}

TEST(JTokenTree, ParseFamilies) {
  // Well-formed JSON of the wrong kind gives nullptr, as does text with nothing but white space
  // and comments. Malformed text throws.
  EXPECT_EQ(JObject::Parse("[1]"), nullptr);
  EXPECT_EQ(JArray::Parse("{}"), nullptr);
  EXPECT_EQ(JToken::Parse(""), nullptr);
  EXPECT_EQ(JToken::Parse(" \t\r\n // nothing\n"), nullptr);
  EXPECT_THROW(JObject::Parse("{"), JsonException);
  JObjectPtr fallback = JObject::New();
  // OptParse turns both malformed text and the wrong kind into the fallback, or into a new empty
  // container when none is passed.
  EXPECT_EQ(JObject::OptParse("{bad")->Count(), 0);
  EXPECT_EQ(JObject::OptParse("[1]", fallback), fallback);
  EXPECT_EQ(JObject::OptParse("{\"a\":1}", fallback)["a"]->AsInt(), 1);
  EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
  EXPECT_EQ(JArray::OptParse("[1,2]")->Count(), 2);
  JTokenPtr def = JNull::New();
  EXPECT_EQ(JToken::OptParse("[1,]", def), def);
  EXPECT_EQ(JToken::OptParse("[1]", def)->Count(), 1);
}

}  // namespace
}  // namespace xq
