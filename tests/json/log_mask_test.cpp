/*
 * Checks the text MaskedLogText makes of an action's JSON value: values under sensitive keys
 * become six asterisks and the rest prints unchanged. Each table row gives the action as well as
 * the value, because the rule for "data" depends on the action.
 */
#include "framework/json/log_mask.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(LogMask, MasksCredentialsAndIdentityDataAtAnyDepthWhateverTheLetterCase) {
  struct Case {
    const char* action;
    const char* value;
    const char* logged;
  };
  // A masked key hides its whole value, whatever its kind: {"deep":1} under "token" becomes the
  // same six asterisks as a short string, so neither structure nor length shows.
  const Case cases[] = {
      {"User.Reconnect", R"({"id":5,"token":"abc"})", R"({"id":5,"token":"******"})"},
      {"User.Merge", R"({"user":"li","pwd":"secret"})", R"({"user":"li","pwd":"******"})"},
      {"User.Online", R"({"udid":"dev-1","tv":false})", R"({"udid":"******","tv":false})"},
      {"A.B", R"({"Token":"t","PASSWD":"p","password":"q","Pwd":"r","UDID":"u"})",
       R"({"Token":"******","PASSWD":"******","password":"******","Pwd":"******","UDID":"******"})"},
      // keys that end in a credential's name
      {"A.B", R"({"access_token":"t","refreshToken":"t","newPassword":"p","tokens":1})",
       R"({"access_token":"******","refreshToken":"******","newPassword":"******","tokens":1})"},
      // the real-name binding's identity-card name and number
      {"A.B", R"({"cardname":"张三","CardID":"110","idName":"张三","idNum":"110","idcard":"110"})",
       R"({"cardname":"******","CardID":"******","idName":"******","idNum":"******","idcard":"******"})"},
      {"Pass.Bind", R"({"a":[{"passwd":"x"},{"b":{"token":{"deep":1}}}]})",
       R"({"a":[{"passwd":"******"},{"b":{"token":"******"}}]})"},
      {"User.Login", R"({"pkgType":"tv","data":{"openid":"o","sign":"s"},"lang":"zh"})",
       R"({"pkgType":"tv","data":"******","lang":"zh"})"},
      // Only the login's "data" is a credential as a whole.
      {"Desk.Join", R"({"data":{"mode":1}})", R"({"data":{"mode":1}})"},
      {"User.Login", R"([{"token":"t"}])", R"([{"token":"******"}])"},
      // names that merely contain one
      {"A.B", R"({"tokenCount":2,"identity":"x","cardType":1,"udids":[]})",
       R"({"tokenCount":2,"identity":"x","cardType":1,"udids":[]})"},
  };
  for (const Case& c : cases) {
    const JTokenPtr value = JToken::Parse(c.value);
    EXPECT_EQ(MaskedLogText(c.action, value), c.logged) << c.value;
    // The caller may go on using the value after logging it, so masking must not write into the
    // tree. A second parse of the same input supplies the untouched text to compare with.
    EXPECT_EQ(value->ToString(), JToken::Parse(c.value)->ToString()) << "the value itself changed";
  }
}

TEST(LogMask, AbsentValuesAreNull) {
  EXPECT_EQ(MaskedLogText("A.B", nullptr), "null");
  // Looking up a missing key gives a token that stands for nothing, not a null pointer, and both
  // must log as null.
  EXPECT_EQ(MaskedLogText("A.B", JObject::New()["missing"]), "null");
  EXPECT_EQ(MaskedLogText("A.B", JToken::Create(5)), "5");
}

}  // namespace
}  // namespace xq
