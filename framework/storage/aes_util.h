#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/storage/cipher_key.h"

namespace xq {

// AES in CBC mode with zero padding; cipher text travels as Base64. The key is 16, 24 or 32
// bytes (AES-128/192/256) and the IV 16 bytes. Every call gives nothing on a bad key.
class AESUtil {
 public:
  static std::optional<std::string> Encrypt(std::string_view plain, const CipherKey& key);

  // Nothing when the text is not Base64, not whole blocks, or (for the text form) does not
  // decipher to UTF-8. Trailing zero bytes are dropped: zero padding cannot tell them apart.
  static std::optional<std::string> Decrypt(std::string_view base64, const CipherKey& key);
  static std::optional<std::string> DecryptBytes(std::string_view base64, const CipherKey& key);

  // The same with the installed "AESKey" settings; nothing when none are installed.
  static std::optional<std::string> DefaultEncrypt(std::string_view plain);
  static std::optional<std::string> DefaultDecrypt(std::string_view base64);

  static bool IsValidKey(const CipherKey& key);
};

}  // namespace xq
