/*
 * Checks preferences that hide both name and value in the plain rt::PlayerPrefs store. A write
 * turns the name into its MD5 digest and enciphers the value's text with the installed AES key; a
 * read goes back the same way and gives the caller's default when no usable value comes out. The
 * tests read or plant raw entries in the plain store to see what is really kept. Writing needs
 * installed keys.
 */
#include "framework/storage/player_prefs_aes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/storage/aes_util.h"
#include "framework/storage/cipher_settings.h"
#include "runtime/core/prefs.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

class PlayerPrefsAESTest : public ::testing::Test {
 protected:
  // Declared before the world, so it is built first and destroyed last.
  const test::InstalledTestKeys keys_;
  rt::test::World world;
};

TEST_F(PlayerPrefsAESTest, EntriesAreStoredUnderTheNamesDigestEnciphered) {
  EXPECT_EQ(PlayerPrefsAES::StoredKey("lang"), "7572559ca86e781ba8fe8073a0b725c6");
  PlayerPrefsAES::SetString("lang", "hello");
  EXPECT_EQ(rt::PlayerPrefs::GetString("7572559ca86e781ba8fe8073a0b725c6"),
            "HtsO5gRwNQBua8vlXwDMMQ==");
  // The readable name must not appear in the store, not even beside the digest.
  EXPECT_FALSE(rt::PlayerPrefs::HasKey("lang"));
  EXPECT_EQ(PlayerPrefsAES::GetString("lang", std::nullopt), "hello");

  PlayerPrefsAES::SetBool("b", true);
  EXPECT_EQ(AESUtil::DefaultDecrypt(rt::PlayerPrefs::GetString(PlayerPrefsAES::StoredKey("b"))),
            "True");
  EXPECT_TRUE(PlayerPrefsAES::GetBool("b", false));
}

TEST_F(PlayerPrefsAESTest, TypedReadsFallBackOnAbsentOrForeignText) {
  EXPECT_EQ(PlayerPrefsAES::GetInt("n", 5), 5);
  PlayerPrefsAES::SetInt("n", 7);
  EXPECT_EQ(PlayerPrefsAES::GetInt("n", 5), 7);
  // Replaces the number with text that is no number; the read then gives the default instead of
  // failing.
  PlayerPrefsAES::SetString("n", "abc");
  EXPECT_EQ(PlayerPrefsAES::GetInt("n", 5), 5);
  EXPECT_EQ(PlayerPrefsAES::GetString("never", std::nullopt),
            std::nullopt);  // absent is nothing, not ""
  // Empty text enciphers to empty text, and reading it gives the default, as for an absent entry.
  PlayerPrefsAES::SetString("empty", "");
  EXPECT_EQ(PlayerPrefsAES::GetString("empty", "def"), "def");

  struct Case {
    const char* text;
    int32_t asInt;
    int64_t asLong;
    double asDouble;
    bool asBool;
  };
  // The default -1 marks a text that does not read as the type. 2147483648 is one above the int32
  // maximum, so GetInt falls back instead of wrapping while GetLong holds it; "1.5" reads as a
  // double but is not cut to 1 for the integers.
  const Case cases[] = {
      {"+5", 5, 5, 5, false},
      {" -12 ", -12, -12, -12, false},
      {"2147483648", -1, 2147483648LL, 2147483648.0, false},
      {"1.5", -1, -1, 1.5, false},
      {"True", -1, -1, -1, true},
      {"FALSE", -1, -1, -1, false},
      {"yes", -1, -1, -1, false},
  };
  for (const Case& c : cases) {
    PlayerPrefsAES::SetString("v", c.text);
    EXPECT_EQ(PlayerPrefsAES::GetInt("v", -1), c.asInt) << c.text;
    EXPECT_EQ(PlayerPrefsAES::GetLong("v", -1), c.asLong) << c.text;
    EXPECT_EQ(PlayerPrefsAES::GetDouble("v", -1), c.asDouble) << c.text;
    EXPECT_EQ(PlayerPrefsAES::GetBool("v", false), c.asBool) << c.text;
  }
  // Compared exactly, so the stored text must carry enough digits to give back the same value.
  PlayerPrefsAES::SetFloat("f", 0.1f);
  EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 0), 0.1f);
  PlayerPrefsAES::SetDouble("d", 0.1);
  EXPECT_EQ(PlayerPrefsAES::GetDouble("d", 0), 0.1);
  PlayerPrefsAES::SetLong("l", -9000000000LL);
  EXPECT_EQ(PlayerPrefsAES::GetLong("l", 0), -9000000000LL);
}

TEST_F(PlayerPrefsAESTest, UndecipherableValueGivesTheDefaultAndALogWithoutTheValue) {
  // Three ways to fail: not Base64, 12 bytes instead of whole blocks, and whole blocks under
  // another key.
  for (const char* stored : {"%%not-base64%%", "HtsO5gRwNQBua8vl", "XY6oivq3AErzBNE56HlPsQ=="}) {
    // The last one is valid cipher text under another key: a changed key must not stop a start.
    CipherSettings::Install(
        CipherSettings{{"fedcba9876543210", "0123456789abcdef"}, test::kTestDesKey});
    // Written past PlayerPrefsAES, which would encipher the text again.
    rt::PlayerPrefs::SetString(PlayerPrefsAES::StoredKey("lang"), stored);
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "en") << stored;
    EXPECT_EQ(PlayerPrefsAES::GetInt("lang", 3), 3) << stored;
    EXPECT_TRUE(world.HasLog("\"lang\" does not decipher", rt::LogLevel::Error)) << stored;
    EXPECT_FALSE(world.HasLog(stored)) << "the stored value reached the log";
  }
}

TEST_F(PlayerPrefsAESTest, WritingWithoutKeysThrows) {
  CipherSettings::Install(std::nullopt);
  EXPECT_THROW(PlayerPrefsAES::SetInt("n", 1), std::runtime_error);
  // The failed write leaves no entry behind, neither plain nor half made.
  EXPECT_FALSE(rt::PlayerPrefs::HasKey(PlayerPrefsAES::StoredKey("n")));
}

}  // namespace
}  // namespace xq
