/*
 * Pins the ciphers, the MD5 digest and Base64 to fixed texts, so that an encoder and decoder that
 * merely agree with each other do not pass. The AES and DES tables are run in both directions
 * under the key of their row. A refused key or text comes back as an empty result, which the
 * failure tests check as false. The default calls take their keys from state shared through
 * CipherSettings, so the test that installs keys also clears them.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/storage/aes_util.h"
#include "framework/storage/base64.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/des_util.h"
#include "framework/storage/md5_util.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

// Expected cipher texts were produced independently (a general-purpose crypto tool, the plain
// text zero-padded by hand for AES).
struct Vector {
  const char* key;
  const char* iv;
  // A C string ends at its first NUL, so text with NUL bytes cannot be a row here and is built
  // with an explicit length.
  const char* plain;
  const char* cipher;
};

// Zero padding fills up the last block and adds nothing to whole blocks: "hello" (5 bytes) and the
// 16-byte row both give one 16-byte block, 24 Base64 characters. Empty text therefore stays empty.
// The keys cover 16, 24 and 32 bytes.
constexpr Vector kAesVectors[] = {
    {"0123456789abcdef", "fedcba9876543210", "hello", "HtsO5gRwNQBua8vlXwDMMQ=="},
    {"0123456789abcdef", "fedcba9876543210", "象棋 xiangqi", "XY6oivq3AErzBNE56HlPsQ=="},
    {"0123456789abcdef01234567", "fedcba9876543210", "lang=zh", "ACouzj2Qw6RfS8L9Ajb1mg=="},
    {"0123456789abcdef0123456789abcdef", "fedcba9876543210", "0123456789abcdef",
     "9E7Ti56IJCxF5VJXx8nSSQ=="},
    {"0123456789abcdef", "fedcba9876543210", "", ""},
};

// The padding here adds at least one byte, so whole blocks grow by a block: the 16-byte JSON gives
// 24 bytes (32 characters) and the empty text gives 8.
constexpr Vector kDesVectors[] = {
    {"12345678", "87654321", "hello", "9GxQvERTbMU="},
    {"12345678", "87654321", R"({"TVMode":false})", "Z5lhrqC2J37qLoBKMRZOQve03HOjn3EW"},
    {"12345678", "87654321", "", "zazGg9qwr7w="},
};

TEST(AESUtil, MatchesKnownVectorsBothWays) {
  for (const Vector& v : kAesVectors) {
    const CipherKey key{v.key, v.iv};
    EXPECT_EQ(AESUtil::Encrypt(v.plain, key), v.cipher) << v.plain;
    EXPECT_EQ(AESUtil::Decrypt(v.cipher, key), v.plain) << v.cipher;
  }
}

TEST(DESUtil, MatchesKnownVectorsBothWays) {
  for (const Vector& v : kDesVectors) {
    const CipherKey key{v.key, v.iv};
    EXPECT_EQ(DESUtil::Encrypt(v.plain, key), v.cipher) << v.plain;
    EXPECT_EQ(DESUtil::Decrypt(v.cipher, key), v.plain) << v.cipher;
  }
}

TEST(AESUtil, TrailingNulsAreLostToZeroPadding) {
  const CipherKey key{"0123456789abcdef", "fedcba9876543210"};
  // Without the length 4 the string would end at its first NUL and hold just "ab". The padding
  // zeros cannot be told from these two, so both are stripped on the way back.
  const auto cipher = AESUtil::Encrypt(std::string("ab\0\0", 4), key);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(AESUtil::Decrypt(*cipher, key), "ab");
}

TEST(AESUtil, RefusesBadKeysAndBadCipherText) {
  const CipherKey good{"0123456789abcdef", "fedcba9876543210"};
  // In turn a 5-byte key, an 8-byte IV and a 17-byte key; the other half of each pair is good.
  for (const CipherKey& bad :
       {CipherKey{"short", "fedcba9876543210"}, CipherKey{"0123456789abcdef", "short-iv"},
        CipherKey{"0123456789abcdef0", "fedcba9876543210"}}) {
    EXPECT_FALSE(AESUtil::IsValidKey(bad)) << bad.key;
    EXPECT_FALSE(AESUtil::Encrypt("x", bad)) << bad.key;
    // This text deciphers under the good key, so the refusal comes from the key alone.
    EXPECT_FALSE(AESUtil::Decrypt("HtsO5gRwNQBua8vlXwDMMQ==", bad)) << bad.key;
  }
  for (const char* text : {"not base64!", "HtsO5gRwNQBua8vl",  // 12 bytes: not whole blocks
                           "HtsO5gRwNQBua8vlXwDMMQ"}) {        // padding missing
    EXPECT_FALSE(AESUtil::Decrypt(text, good)) << text;
  }
}

TEST(AESUtil, WrongKeyGivesNoTextRatherThanGarbage) {
  // A wrong key deciphers to random bytes, which are almost never valid UTF-8.
  const CipherKey other{"fedcba9876543210", "0123456789abcdef"};
  // The pair shows where the refusal arises: the same input passes as bytes and fails as text.
  EXPECT_FALSE(AESUtil::Decrypt("XY6oivq3AErzBNE56HlPsQ==", other));
  EXPECT_TRUE(AESUtil::DecryptBytes("XY6oivq3AErzBNE56HlPsQ==", other));
}

TEST(DESUtil, RefusesBadKeysPaddingAndWeakKeys) {
  const CipherKey good{"12345678", "87654321"};
  EXPECT_FALSE(DESUtil::Encrypt("x", CipherKey{"1234567", "87654321"}));
  EXPECT_FALSE(DESUtil::Encrypt("x", CipherKey{"12345678", "8765432"}));
  // Under a DES weak key enciphering twice gives the plain text back, so the key is refused
  // although its length is right.
  EXPECT_FALSE(DESUtil::IsValidKey(CipherKey{std::string(8, '\x01'), "87654321"}));  // weak
  // The AES vector is whole DES blocks but its last block does not unpad under this key.
  EXPECT_FALSE(DESUtil::Decrypt("HtsO5gRwNQBua8vlXwDMMQ==", good));
  // Unlike AES, an empty cipher text is an error, since even empty text enciphers to a block.
  EXPECT_FALSE(DESUtil::Decrypt("", good));
  // Decodes to 7 bytes, one short of a block.
  EXPECT_FALSE(DESUtil::Decrypt("9GxQvERTbM==", good));
}

TEST(CipherSettings, DefaultCallsUseTheInstalledKeysAndFailWithoutThem) {
  // The keys outlive a test, so any left by an earlier one are cleared first.
  CipherSettings::Install(std::nullopt);
  EXPECT_FALSE(AESUtil::DefaultEncrypt("hello"));
  EXPECT_FALSE(DESUtil::DefaultDecrypt("9GxQvERTbMU="));

  CipherSettings::Install(test::TestCipherSettings());
  // The texts are those of the tables' "hello" rows, so the installed test keys must equal the
  // keys of those rows.
  EXPECT_EQ(AESUtil::DefaultEncrypt("hello"), "HtsO5gRwNQBua8vlXwDMMQ==");
  EXPECT_EQ(AESUtil::DefaultDecrypt("HtsO5gRwNQBua8vlXwDMMQ=="), "hello");
  EXPECT_EQ(DESUtil::DefaultEncrypt("hello"), "9GxQvERTbMU=");
  EXPECT_EQ(DESUtil::DefaultDecrypt("9GxQvERTbMU="), "hello");
  CipherSettings::Install(std::nullopt);
}

TEST(MD5Util, DigestsAreLowerCaseHex) {
  EXPECT_EQ(MD5Util::GetMD5("lang"), "7547bc8b6c29fb91a182a0351cb57ea4");
  EXPECT_EQ(MD5Util::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_TRUE(MD5Util::EqualIgnoreCase("7572559CA86E781BA8FE8073A0B725C6",
                                       "7547bc8b6c29fb91a182a0351cb57ea4"));
  EXPECT_FALSE(MD5Util::EqualIgnoreCase("7572559c", "7572559d"));
  // A prefix is not a match, so the lengths must be compared too.
  EXPECT_FALSE(MD5Util::EqualIgnoreCase("7572559c", "7572559"));
}

TEST(Base64, RoundTripsEveryTailLength) {
  // The length is needed because the first byte is NUL. Cutting at 0 to 8 bytes leaves tails of 0,
  // 1 and 2 bytes, which take no, two and one padding signs.
  const std::string bytes("\x00\xff\x10 any\x80", 8);
  for (size_t n = 0; n <= bytes.size(); ++n) {
    const std::string part = bytes.substr(0, n);
    EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << n;
  }
  EXPECT_EQ(Base64Encode("lang"), "bGFuZw==");
  EXPECT_EQ(Base64Decode("bGFu\nZw=="), "lang");  // line breaks are skipped
  EXPECT_FALSE(Base64Decode("bGFuZw"));
  EXPECT_FALSE(Base64Decode("bGF*Zw=="));
}

}  // namespace
}  // namespace xq
