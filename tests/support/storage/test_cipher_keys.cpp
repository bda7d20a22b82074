/*
 * Writes the test keys as JSON by plain concatenation, without escaping, so they must hold no
 * quote or backslash.
 */
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::test {

namespace {

std::string KeyJson(const CipherKey& key) {
  return R"({"key": ")" + key.key + R"(", "iv": ")" + key.iv + R"("})";
}

}  // namespace

std::string TestCipherKeysJson() {
  return R"({"AESKey": )" + KeyJson(kTestAesKey) + R"(, "DESKey": )" + KeyJson(kTestDesKey) + "}";
}

}  // namespace xq::test
