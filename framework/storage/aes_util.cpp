/*
 * Enciphers text with AES in CBC mode through nettle and carries the result as Base64. Encrypt
 * pads and encodes around RunCbc, while DecryptBytes decodes, deciphers and strips the padding,
 * and Decrypt adds a UTF-8 check. CipherFor is the one test of key and IV sizes, so IsValidKey and
 * the cipher calls agree on what they accept.
 */
#include "framework/storage/aes_util.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/json/utf8.h"
#include "framework/storage/base64.h"
#include "framework/storage/cipher_settings.h"

namespace xq {
namespace {

const nettle_cipher* CipherFor(const CipherKey& key) {
  if (key.iv.size() != AES_BLOCK_SIZE) return nullptr;
  switch (key.key.size()) {
    case AES128_KEY_SIZE:
      return &nettle_aes128;
    case AES192_KEY_SIZE:
      return &nettle_aes192;
    case AES256_KEY_SIZE:
      return &nettle_aes256;
    default:
      return nullptr;
  }
}

enum class Direction { kEncrypt, kDecrypt };

// `data` is whole blocks.
std::optional<std::string> RunCbc(Direction direction, std::string data, const CipherKey& key) {
  const nettle_cipher* cipher = CipherFor(key);
  if (cipher == nullptr) return std::nullopt;
  // The context size is known only at run time, and max_align_t elements keep the buffer aligned
  // for it. The extra element makes up for the division rounding down.
  std::vector<std::max_align_t> context(cipher->context_size / sizeof(std::max_align_t) + 1);
  const auto* key_bytes = reinterpret_cast<const uint8_t*>(key.key.data());
  // nettle overwrites the IV buffer with the running chain value, so it gets a copy and the
  // caller's key stays reusable.
  std::vector<uint8_t> iv(key.iv.begin(), key.iv.end());
  auto* bytes = reinterpret_cast<uint8_t*>(data.data());
  if (direction == Direction::kEncrypt) {
    cipher->set_encrypt_key(context.data(), key_bytes);
    cbc_encrypt(context.data(), cipher->encrypt, AES_BLOCK_SIZE, iv.data(), data.size(), bytes,
                bytes);
  } else {
    // AES deciphers with a different key schedule, so the set-key call must match the direction.
    cipher->set_decrypt_key(context.data(), key_bytes);
    cbc_decrypt(context.data(), cipher->decrypt, AES_BLOCK_SIZE, iv.data(), data.size(), bytes,
                bytes);
  }
  return data;
}

}  // namespace

bool AESUtil::IsValidKey(const CipherKey& key) {
  return CipherFor(key) != nullptr;
}

std::optional<std::string> AESUtil::Encrypt(std::string_view plain, const CipherKey& key) {
  std::string padded(plain);
  // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16 with no extra block, and empty text
  // stays empty.
  padded.resize((plain.size() + AES_BLOCK_SIZE - 1) / AES_BLOCK_SIZE * AES_BLOCK_SIZE, '\0');
  auto cipher = RunCbc(Direction::kEncrypt, std::move(padded), key);
  if (!cipher) return std::nullopt;
  return Base64Encode(*cipher);
}

std::optional<std::string> AESUtil::DecryptBytes(std::string_view base64, const CipherKey& key) {
  auto cipher = Base64Decode(base64);
  // CBC takes whole blocks only. Empty cipher text counts as zero blocks and deciphers to empty
  // text.
  if (!cipher || cipher->size() % AES_BLOCK_SIZE != 0) return std::nullopt;
  auto plain = RunCbc(Direction::kDecrypt, std::move(*cipher), key);
  if (!plain) return std::nullopt;
  const size_t end = plain->find_last_not_of('\0');
  // Plain text of nothing but zero bytes has no last non-zero byte and becomes empty.
  plain->resize(end == std::string::npos ? 0 : end + 1);
  return plain;
}

std::optional<std::string> AESUtil::Decrypt(std::string_view base64, const CipherKey& key) {
  auto plain = DecryptBytes(base64, key);
  if (!plain || !utf8::IsValid(*plain)) return std::nullopt;
  return plain;
}

std::optional<std::string> AESUtil::DefaultEncrypt(std::string_view plain) {
  const CipherKey* key = CipherSettings::InstalledAes();
  return key ? Encrypt(plain, *key) : std::nullopt;
}

std::optional<std::string> AESUtil::DefaultDecrypt(std::string_view base64) {
  const CipherKey* key = CipherSettings::InstalledAes();
  return key ? Decrypt(base64, *key) : std::nullopt;
}

}  // namespace xq
