#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "framework/storage/cipher_settings.h"

namespace xq {

// The deployment's key file, a JSON object
//   {"AESKey": {"key": "...", "iv": "..."}, "DESKey": {"key": "...", "iv": "..."}}
// whose texts are taken as their bytes (AES key 16, 24 or 32 bytes and IV 16; DES key and IV
// 8 each).
struct CipherSettingsFile {
  static constexpr const char* kFileName = "CipherKeys.json";
  static constexpr const char* kPathVariable = "XQ_CIPHER_KEYS";

  // Nothing, with the reason in `error`, for a missing, malformed or incomplete file or a
  // key of the wrong size. The reason never quotes a key.
  static std::optional<CipherSettings> Read(const std::filesystem::path& path, std::string& error);

  // The file named by the environment variable XQ_CIPHER_KEYS, else CipherKeys.json in
  // `dataFolder` (the packaged read-only data folder).
  static std::filesystem::path Locate(const std::filesystem::path& dataFolder);
};

}  // namespace xq
