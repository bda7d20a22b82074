/*
 * Enciphers text with single DES in CBC mode and PKCS#7 padding, carried as Base64. SetKey checks
 * the sizes and prepares the context for both directions, and IsValidKey runs the same check
 * alone. Decrypt undoes Encrypt step by step, then verifies the padding and the UTF-8 before
 * giving text back.
 */
#include "framework/storage/des_util.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <vector>

#include "framework/json/utf8.h"
#include "framework/storage/base64.h"
#include "framework/storage/cipher_settings.h"

namespace xq {
namespace {

// nettle's CBC functions call the cipher with an untyped context, while des_encrypt expects a
// des_ctx; this adapter has the exact signature, so no function pointer needs a cast.
void EncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

bool SetKey(des_ctx& ctx, const CipherKey& key) {
  if (key.key.size() != DES_KEY_SIZE || key.iv.size() != DES_BLOCK_SIZE) return false;
  // des_set_key returns 0 for a weak key, which is refused like a wrong size.
  return des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.key.data())) != 0;
}

}  // namespace

bool DESUtil::IsValidKey(const CipherKey& key) {
  des_ctx ctx;
  return SetKey(ctx, key);
}

std::optional<std::string> DESUtil::Encrypt(std::string_view plain, const CipherKey& key) {
  des_ctx ctx;
  if (!SetKey(ctx, key)) return std::nullopt;
  // The pad is 1 to 8 bytes, each holding the count: 5 bytes of text get three bytes of value 3,
  // and 8 bytes get a full block of 8s. Decrypt can therefore rely on a pad being present.
  const size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
  std::string data(plain);
  data.append(pad, static_cast<char>(pad));
  // CBC changes the IV as it runs, so it works on a copy.
  std::vector<uint8_t> iv(key.iv.begin(), key.iv.end());
  auto* bytes = reinterpret_cast<uint8_t*>(data.data());
  cbc_encrypt(&ctx, EncryptBlocks, DES_BLOCK_SIZE, iv.data(), data.size(), bytes, bytes);
  return Base64Encode(data);
}

std::optional<std::string> DESUtil::Decrypt(std::string_view base64, const CipherKey& key) {
  des_ctx ctx;
  if (!SetKey(ctx, key)) return std::nullopt;
  auto data = Base64Decode(base64);
  // Even empty text enciphers to one block, so empty data is invalid, and back() below needs at
  // least one byte.
  if (!data || data->empty() || data->size() % DES_BLOCK_SIZE != 0) return std::nullopt;
  std::vector<uint8_t> iv(key.iv.begin(), key.iv.end());
  auto* bytes = reinterpret_cast<uint8_t*>(data->data());
  cbc_decrypt(&ctx, DecryptBlocks, DES_BLOCK_SIZE, iv.data(), data->size(), bytes, bytes);
  const auto pad = static_cast<uint8_t>(data->back());
  // The data is at least 8 bytes long here, so a pad of at most 8 cannot make the subtraction
  // below wrap.
  if (pad == 0 || pad > DES_BLOCK_SIZE) return std::nullopt;
  for (size_t i = data->size() - pad; i < data->size(); ++i) {
    if (static_cast<uint8_t>((*data)[i]) != pad) return std::nullopt;
  }
  data->resize(data->size() - pad);
  if (!utf8::IsValid(*data)) return std::nullopt;
  return data;
}

std::optional<std::string> DESUtil::DefaultEncrypt(std::string_view plain) {
  const CipherKey* key = CipherSettings::InstalledDes();
  return key ? Encrypt(plain, *key) : std::nullopt;
}

std::optional<std::string> DESUtil::DefaultDecrypt(std::string_view base64) {
  const CipherKey* key = CipherSettings::InstalledDes();
  return key ? Decrypt(base64, *key) : std::nullopt;
}

}  // namespace xq
