#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/storage/cipher_key.h"

namespace xq {

// Single DES in CBC mode with PKCS#7 padding over UTF-8 text; cipher text travels as Base64.
// Key and IV are 8 bytes each; a known weak key is refused. Every call gives nothing on a bad
// key, bad Base64, a bad length or bad padding.
class DESUtil {
 public:
  static std::optional<std::string> Encrypt(std::string_view plain, const CipherKey& key);
  static std::optional<std::string> Decrypt(std::string_view base64, const CipherKey& key);

  // The same with the installed "DESKey" settings; nothing when none are installed.
  static std::optional<std::string> DefaultEncrypt(std::string_view plain);
  static std::optional<std::string> DefaultDecrypt(std::string_view base64);

  static bool IsValidKey(const CipherKey& key);
};

}  // namespace xq
