/*
 * Makes login tokens and passwords from the system's random source and turns secrets into digests
 * that can be stored and compared. NewToken and NewPassword both draw through FillRandom, and
 * NewToken and Digest both end in HexText.
 */
#include "server/user/credentials.h"

#include <nettle/base16.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace xq::server {
void FillRandom(std::span<uint8_t> bytes) {
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    // A signal may interrupt the call before it delivers a byte, so that case is tried again; a
    // short read just moves `filled` on and the loop asks for the rest.
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<size_t>(n);
  }
}

std::string HexText(std::span<const uint8_t> bytes) {
  std::string text(BASE16_ENCODE_LENGTH(bytes.size()), '\0');
  base16_encode_update(text.data(), bytes.size(), bytes.data());
  return text;
}

std::string NewToken() {
  std::array<uint8_t, 16> bytes{};
  FillRandom(bytes);
  return HexText(bytes);
}

std::string NewPassword(size_t length) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string password;
  while (password.size() < length) {
    uint8_t byte = 0;
    // Bytes 248 to 255 are drawn again: 61 and 247 both give '9', while 248 would give 'A' a fifth
    // chance.
    FillRandom({&byte, 1});
    // 248 = 4 * 62: bytes above it would favour the first letters.
    if (byte < 248) password += kAlphabet[byte % kAlphabet.size()];
  }
  return password;
}

std::string Digest(std::string_view text) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return HexText(digest);
}

bool SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return nettle_memeql_sec(a.data(), b.data(), a.size()) != 0;
}

}  // namespace xq::server
