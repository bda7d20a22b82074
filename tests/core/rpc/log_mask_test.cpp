/*
 * Checks the text logged for an action's value: credentials become six asterisks, other content
 * prints as it is, and absent values print as null.
 */
#include "core/rpc/log_mask.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(LogMask, MasksCredentialsAtAnyDepth) {
  struct Case {
    const char* action;
    const char* value;
    const char* logged;
  };
  // A masked key hides its whole value whatever the type, so {"token":{"deep":1}} is logged as
  // {"token":"******"}. Arrays are searched too, both nested and as the outermost value.
  const Case cases[] = {
      {"User.Reconnect", R"({"id":5,"token":"abc"})", R"({"id":5,"token":"******"})"},
      {"User.Merge", R"({"user":"li","pwd":"secret"})", R"({"user":"li","pwd":"******"})"},
      {"User.Online", R"({"udid":"dev-1","tv":false})", R"({"udid":"******","tv":false})"},
      {"Pass.Bind", R"({"a":[{"passwd":"x"},{"b":{"token":{"deep":1}}}]})",
       R"({"a":[{"passwd":"******"},{"b":{"token":"******"}}]})"},
      {"User.Login", R"({"pkgType":"tv","data":{"openid":"o","sign":"s"},"lang":"zh"})",
       R"({"pkgType":"tv","data":"******","lang":"zh"})"},
      // Only the login's "data" is a credential.
      {"Desk.Join", R"({"data":{"mode":1}})", R"({"data":{"mode":1}})"},
      {"User.Login", R"([{"token":"t"}])", R"([{"token":"******"}])"},
  };
  for (const Case& c : cases) {
    const JTokenPtr value = JToken::Parse(c.value);
    EXPECT_EQ(MaskedLogText(c.action, value), c.logged) << c.value;
    // Masking must not touch its input, so the value is compared with a fresh parse of the same
    // text.
    EXPECT_EQ(value->ToString(), JToken::Parse(c.value)->ToString()) << "the value itself changed";
  }
}

TEST(LogMask, AbsentValuesAreNull) {
  EXPECT_EQ(MaskedLogText("A.B", nullptr), "null");
  // Looking up a key that the object lacks has to log the same text as a null pointer.
  EXPECT_EQ(MaskedLogText("A.B", JObject::New()["missing"]), "null");
  EXPECT_EQ(MaskedLogText("A.B", JToken::Create(5)), "5");
}

}  // namespace
}  // namespace xq
