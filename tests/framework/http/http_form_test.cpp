/*
 * Checks the form encoding against fixed strings and reads it back with the test server's decoder,
 * then checks enciphered fields against fixed Base64 text. The cipher settings are shared state,
 * so the second test installs and removes them itself.
 */
#include "framework/http/http_form.h"

#include <gtest/gtest.h>

#include "framework/http/www_form_aes.h"
#include "framework/storage/cipher_settings.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

TEST(HttpForm, EncodesFieldsInOrder) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string encoded;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"P", "{\"version\":3}"}}, "P=%7B%22version%22%3A3%7D"},
      {{{"a", "x y"}, {"b", "1&2=3"}}, "a=x+y&b=1%262%3D3"},
      {{{"name", "象"}, {"safe", "-._~"}}, "name=%E8%B1%A1&safe=-._~"},
  };
  for (const Case& c : cases) {
    HttpForm form;
    for (const auto& [name, value] : c.fields) form.AddField(name, value);
    EXPECT_EQ(form.Encode(), c.encoded);
    // The test server's decoder reads back what was sent.
    const auto decoded = test::ParseForm(form.Encode());
    EXPECT_EQ(decoded.size(), c.fields.size());
    for (const auto& [name, value] : c.fields) EXPECT_EQ(decoded.at(name), value);
  }
}

TEST(WWWFormAESExtention, EnciphersValuesAndOptionallyNames) {
  HttpForm form;
  CipherSettings::Install(std::nullopt);
  // Without settings the call returns false and adds nothing, which the final list of only two
  // fields confirms.
  EXPECT_FALSE(WWWFormAESExtention::AddFieldAES(form, "pwd", "hello"));
  CipherSettings::Install(test::TestCipherSettings());
  EXPECT_TRUE(WWWFormAESExtention::AddFieldAES(form, "pwd", "hello"));
  // Enciphers the name as well as the value; equal text gives equal cipher text here, so the three
  // strings below match.
  EXPECT_TRUE(WWWFormAESExtention::AddFieldAESAll(form, "hello", "hello"));
  // Removed again so that later tests don't run with these keys.
  CipherSettings::Install(std::nullopt);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(form.Fields(), (Fields{{"pwd", "HtsO5gRwNQBua8vlXwDMMQ=="},
                                   {"HtsO5gRwNQBua8vlXwDMMQ==", "HtsO5gRwNQBua8vlXwDMMQ=="}}));
}

}  // namespace
}  // namespace xq
