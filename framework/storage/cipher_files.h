#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/storage/cipher_key.h"

namespace xq {

// Files whose whole content is AES cipher text in Base64 (UTF-8, no byte-order mark).
class AESFileUtil {
 public:
  static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                const CipherKey& key);
  static bool WriteAllText(const std::filesystem::path& path, std::string_view text,
                           const CipherKey& key);
  static std::optional<std::string> ReadAllBytes(const std::filesystem::path& path,
                                                 const CipherKey& key);
  static bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes,
                            const CipherKey& key);
};

// Files whose whole content is DES cipher text in Base64: the packaged client configuration
// and the patch index. The Default forms use the installed "DESKey".
class DESFileUtil {
 public:
  static std::optional<std::string> Read(const std::filesystem::path& path, const CipherKey& key);
  static bool Write(const std::filesystem::path& path, std::string_view text, const CipherKey& key);
  // Enciphers the plain file `src` into `dst`, or deciphers `src` into the plain file `dst`.
  static bool Encrypt(const std::filesystem::path& src, const std::filesystem::path& dst,
                      const CipherKey& key);
  static bool Decrypt(const std::filesystem::path& src, const std::filesystem::path& dst,
                      const CipherKey& key);

  static std::optional<std::string> DefaultRead(const std::filesystem::path& path);
  static bool DefaultWrite(const std::filesystem::path& path, std::string_view text);
  static bool DefaultEncrypt(const std::filesystem::path& src, const std::filesystem::path& dst);
  static bool DefaultDecrypt(const std::filesystem::path& src, const std::filesystem::path& dst);
};

}  // namespace xq
