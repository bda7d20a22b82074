/*
 * Checks how members and elements are reached, added, replaced and removed, by key, index or
 * dotted path. An object answers a missing key with a None token, so a chain of tolerant reads can
 * go on, while a bad array index or a container operation on a plain value throws. Tokens carry a
 * name, which shows up in None results and in exception messages. Each test builds its own tree
 * and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

TEST(JTokenAccess, MissingMemberIsAnUnstoredNoneNamedByItsKey) {
  auto obj = JObject::New();
  EXPECT_EQ(obj->Get("a.b")->OptInt(7), 7);
  // OptObject turns the None for "a" into an empty object, which can then be asked for "b".
  EXPECT_EQ(obj["a"]->OptObject()["b"]->OptInt(7), 7);
  JTokenPtr a = obj["a"];
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsNone());
  EXPECT_FALSE(a->IsValid());
  EXPECT_EQ(a->Name(), "a");
  // Looking a key up must not insert it, unlike operator[] of std::map.
  EXPECT_EQ(obj->Count(), 0);
}

// The empty collection given for a missing member must live through the loop (ASan).
TEST(JTokenAccess, CollectionPointersWalkPresentAndMissingMembers) {
  JTokenPtr reply = JToken::Parse(R"({"players":[{"name":"a"},{"name":"b"}],"desk":{"id":3}})");
  std::vector<std::string> names;
  for (const JTokenPtr& p : reply["players"]->OptArray()) names.push_back(p["name"]->OptString());
  // Before C++23 a range-for extends the life of the range expression's result alone. The
  // temporary token from reply["watchers"] is gone by the first step, so what OptArray returns has
  // to keep the empty array alive itself.
  for (const JTokenPtr& p : reply["watchers"]->OptArray()) names.push_back(p->OptString());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> keys;
  for (const auto& [key, value] : reply["desk"]->OptObject()) keys.push_back(key);
  for (const auto& [key, value] : reply["seat"]->OptObject()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id"}));
}

TEST(JTokenAccess, NullIsStoredAndReplacingKeepsThePlace) {
  auto obj = JObject::New();
  // A null pointer of either type is stored as a Null token. It counts as a member and is written
  // as null, which sets it apart from a missing key.
  obj->Add("x", nullptr);
  obj->Add("y", JTokenPtr());
  obj->Add("z", 1);
  EXPECT_TRUE(obj["x"]->IsNull());
  EXPECT_TRUE(obj["y"]->IsNull());
  EXPECT_EQ(obj->Count(), 3);
  obj->Add("x", "first again");
  EXPECT_EQ(obj->Keys(), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(obj["x"]->AsString(), "first again");
  EXPECT_EQ(obj["x"]->Name(), "x");
  EXPECT_EQ(obj->ToString(), R"({"x":"first again","y":null,"z":1})");
}

TEST(JTokenAccess, RemovedMembersLeaveTheOrderOfTheRest) {
  auto obj = JObject::New();
  for (const char* key : {"a", "b", "c"}) obj->Add(key, key);
  EXPECT_TRUE(obj->Remove("b"));
  EXPECT_FALSE(obj->Remove("b"));
  // A key added after a removal goes to the end, not into the gap left by "b".
  obj->Add("d", 4);
  EXPECT_EQ(obj->ToString(), R"({"a":"a","c":"c","d":4})");
  std::vector<std::string> seen;
  // ToString on a string token gives the bare text without quotes, hence a=a.
  for (const auto& [key, value] : *obj) seen.push_back(key + "=" + value->ToString());
  EXPECT_EQ(seen, (std::vector<std::string>{"a=a", "c=c", "d=4"}));
}

TEST(JTokenAccess, LargeObjectsFindEveryMemberAfterChanges) {
  auto obj = JObject::New();
  for (int i = 0; i < 100; ++i) obj->Add(std::string("k").append(std::to_string(i)), i);
  obj->Add("k50", -50);  // replaced in place
  obj->Remove("k10");
  obj->Add("k100", 100);
  EXPECT_EQ(obj->Count(), 100);
  EXPECT_EQ(obj["k50"]->AsInt(), -50);
  EXPECT_TRUE(obj["k10"]->IsNone());
  EXPECT_EQ(obj["k99"]->AsInt(), 99);
  EXPECT_EQ(obj["k100"]->AsInt(), 100);
  // Keys k0 to k9 hold places 0 to 9. With k10 gone, k11 moves to place 10 and each later key sits
  // one place below its number, so place 50 holds k51.
  EXPECT_EQ(obj->Keys()[50], "k51");
}

TEST(JTokenAccess, ObjectIntegerIndexIsTheDecimalKey) {
  auto obj = JObject::New();
  obj->Set(3, JToken::Create("three"));
  EXPECT_EQ(obj["3"]->AsString(), "three");
  EXPECT_EQ(obj[3]->AsString(), "three");
}

TEST(JTokenAccess, ArrayIndexesAreChecked) {
  JArrayPtr arr = JArray::Parse("[1, 2]");
  arr->SetName("list");
  EXPECT_EQ(arr[1]->AsInt(), 2);
  // Text made of digits works as an array index; other text is a wrong type, not a wrong range.
  EXPECT_EQ(arr["1"]->AsInt(), 2);
  try {
    (void)arr[2];
    FAIL() << "index 2 of 2 elements";
  } catch (const JIndexOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Index 2 out of array range! (count=2,name=\"list\")");
  }
  // Negative indexes do not count from the end.
  EXPECT_THROW((void)arr[-1], JIndexOutOfRangeException);
  try {
    (void)arr["x"];
    FAIL() << "text index";
  } catch (const JInvalidTypeException& e) {
    EXPECT_STREQ(e.what(), "Try to do Get[string]() on Array token! (name=\"list\")");
  }
  EXPECT_THROW(arr->Set("y", nullptr), JInvalidTypeException);
  // Set replaces an existing element and does not grow the array.
  EXPECT_THROW(arr->Set(5, nullptr), JIndexOutOfRangeException);
  arr->Set(0, nullptr);
  EXPECT_TRUE(arr[0]->IsNull());
}

TEST(JTokenAccess, ArrayListOperations) {
  auto arr = JArray::New();
  // An empty array gives a null pointer here, not a None token, so callers must test the result
  // before using it.
  EXPECT_EQ(arr->First(), nullptr);
  EXPECT_EQ(arr->Last(), nullptr);
  arr->Add(1);
  arr->Add(int64_t{1});
  arr->Add("s");
  arr->Add(JTokenPtr());
  arr->Insert(0, true);
  EXPECT_EQ(arr->ToString(), R"([true,1,1,"s",null])");
  EXPECT_EQ(arr->IndexOf(int64_t{1}), 2);  // a JInt 1 is not a JLong 1
  EXPECT_TRUE(arr->Contains("s"));
  EXPECT_FALSE(arr->Contains("t"));
  // The null argument matches the Null token stored for the empty pointer above.
  EXPECT_TRUE(arr->Contains(nullptr));
  // This takes out the 32-bit 1 at index 1 and leaves the 64-bit one, though both are written as
  // 1.
  EXPECT_TRUE(arr->Remove(1));
  EXPECT_EQ(arr->ToString(), R"([true,1,"s",null])");
  arr->RemoveAt(0);
  EXPECT_EQ(arr->First()->AsLong(), 1);
  EXPECT_TRUE(arr->Last()->IsNull());
  EXPECT_THROW(arr->Insert(9, 0), JIndexOutOfRangeException);
  std::vector<JTokenPtr> out(4);
  // Three elements fill places 1 to 3 of the four. Starting at 2 would need a fifth place, so that
  // call throws.
  arr->CopyTo(out, 1);
  EXPECT_EQ(out[0], nullptr);
  EXPECT_EQ(out[1], arr[0]);
  EXPECT_THROW(arr->CopyTo(out, 2), JIndexOutOfRangeException);
  EXPECT_FALSE(arr->IsReadOnly());
  arr->Clear();
  EXPECT_EQ(arr->Count(), 0);
}

TEST(JTokenAccess, ContainerOperationsOnOtherKindsNameTheOperation) {
  struct Case {
    JTokenPtr token;
    std::string message;
  };
  auto tok = JToken::Create(5);
  tok->SetName("n");
  // Plain indexing of a None token throws as well. Two keys in a row therefore need the first to
  // exist, unless OptObject stands between them or a dotted path is used.
  std::vector<Case> cases = {
      {tok, "Try to do Get[string]() on Number token! (name=\"n\")"},
      {std::make_shared<JNone>("gone"), "Try to do Get[string]() on None token! (name=\"gone\")"},
      {JNull::New(), "Try to do Get[string]() on Null token! (name=\"\")"},
  };
  for (const auto& c : cases) {
    try {
      (void)c.token["k"];
      ADD_FAILURE() << c.message;
    } catch (const JInvalidTypeException& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_THROW((void)tok[0], JInvalidTypeException);
  EXPECT_THROW(tok->Count(), JInvalidTypeException);
  EXPECT_THROW(tok->Set("k", nullptr), JInvalidTypeException);
  EXPECT_THROW(tok->Set(0, nullptr), JInvalidTypeException);
  // An empty pointer has no token behind it, yet indexing it ends in a JsonException rather than a
  // null dereference.
  EXPECT_THROW((void)JTokenPtr()["k"], JsonException);
}

TEST(JTokenAccess, PathWalk) {
  JTokenPtr root = JToken::Parse(R"({"desk":{"players":[{"uid":7},{"uid":8}]},"n":1})");
  EXPECT_EQ(root->Get("desk.players.1.uid")->AsInt(), 8);
  EXPECT_EQ(root["desk"]["players"][0]["uid"]->AsInt(), 7);
  // The name of the None depends on where the walk ends. Below the number n it is the first key
  // that cannot be followed, "x"; below the missing desk.table it is the last key, "seat"; asked
  // of the number itself it is the whole path, "a.b".
  JTokenPtr missing = root->Get("n.x.y");
  EXPECT_TRUE(missing->IsNone());
  EXPECT_EQ(missing->Name(), "x");
  EXPECT_EQ(root->Get("desk.table.seat")->Name(), "seat");
  // Arrays stay strict inside a path: a bad index throws instead of giving None.
  EXPECT_THROW(root->Get("desk.players.5"), JIndexOutOfRangeException);
  EXPECT_THROW(root->Get("desk.players.first"), JInvalidTypeException);
  JTokenPtr on_value = root["n"]->Get("a.b");
  EXPECT_TRUE(on_value->IsNone());
  EXPECT_EQ(on_value->Name(), "a.b");
}

TEST(JTokenAccess, KindTests) {
  struct Case {
    JTokenPtr token;
    JType type;
    bool valid;
    bool value;
  };
  // IsValid looks at the kind and not the content: false and the empty string are valid, and just
  // None and Null are not. IsValue holds for booleans, numbers and strings.
  std::vector<Case> cases = {
      {std::make_shared<JNone>(), JType::None, false, false},
      {JNull::New(), JType::Null, false, false},
      {JToken::Create(false), JType::Bool, true, true},
      {JToken::Create(1.5), JType::Number, true, true},
      {JToken::Create(""), JType::String, true, true},
      {JObject::New(), JType::Object, true, false},
      {JArray::New(), JType::Array, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(JTypeName(c.type));
    EXPECT_TRUE(c.token->Is(c.type));
    EXPECT_EQ(c.token->Type(), c.type);
    EXPECT_EQ(c.token->IsValid(), c.valid);
    EXPECT_EQ(c.token->IsValue(), c.value);
    EXPECT_EQ(c.token->IsNone(), c.type == JType::None);
    EXPECT_EQ(c.token->IsNull(), c.type == JType::Null);
    EXPECT_EQ(c.token->IsObject(), c.type == JType::Object);
    EXPECT_EQ(c.token->IsArray(), c.type == JType::Array);
  }
}

}  // namespace
}  // namespace xq
