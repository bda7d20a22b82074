/*
 * Makes salted PBKDF2 digests of passwords and checks passwords against them. The stored text is
 * scheme, rounds, salt and digest joined by "$". Because it carries its own rounds and salt,
 * PasswordMatches can repeat the derivation even after kRounds has changed, within the limit it
 * sets.
 */
#include "server/account/password_digest.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "server/user/credentials.h"

namespace xq::server {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kRounds = 100000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kDigestBytes = 32;

// The result is 32 bytes as hexadecimal text, so 64 characters, the length PasswordMatches
// expects.
std::string Derive(std::string_view password, const std::vector<uint8_t>& salt, int rounds) {
  std::array<uint8_t, kDigestBytes> digest{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), rounds, EVP_sha256(),
                        static_cast<int>(digest.size()), digest.data()) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return HexText(digest);
}

// Cuts the text before the next "$" off `rest` and moves past the sign: "a$b" returns "a" and
// leaves "b". With no "$" left, it returns the whole and leaves nothing.
std::string Field(std::string_view& rest) {
  const size_t end = rest.find('$');
  std::string field(rest.substr(0, end));
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

std::optional<std::vector<uint8_t>> Unhex(const std::string& text) {
  if (text.empty() || text.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto [end, error] =
        std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    // from_chars stops quietly at a character it cannot use, so "1g" is caught only by the test of
    // `end`.
    if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string PasswordDigest(std::string_view password) {
  std::vector<uint8_t> salt(kSaltBytes);
  // A fresh salt gives the same password a different text each time, so two digests cannot be
  // compared as strings.
  FillRandom(salt);
  return std::string(kScheme) + "$" + std::to_string(kRounds) + "$" + HexText(salt) + "$" +
         Derive(password, salt, kRounds);
}

bool PasswordMatches(std::string_view password, std::string_view stored) {
  // Each Field call consumes its part of `stored`, so these calls must keep the order of the
  // fields.
  if (Field(stored) != kScheme) return false;
  const std::string roundsText = Field(stored);
  int rounds = 0;
  const auto [end, error] =
      std::from_chars(roundsText.data(), roundsText.data() + roundsText.size(), rounds);
  // The upper limit, 1,000,000 rounds, bounds the time that one stored text can cost; trailing
  // characters after the number are refused too.
  if (error != std::errc() || end != roundsText.data() + roundsText.size() || rounds < 1 ||
      rounds > 10 * kRounds)
    return false;
  const std::optional<std::vector<uint8_t>> salt = Unhex(Field(stored));
  // What is left after three fields is the digest.
  const std::string expected(stored);
  if (!salt || expected.size() != 2 * kDigestBytes) return false;
  return SameDigest(Derive(password, *salt, rounds), expected);
}

}  // namespace xq::server
