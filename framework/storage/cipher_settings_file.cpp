/*
 * Loads the cipher keys from a JSON file and finds out where that file is. Read goes from bytes to
 * JSON object to the two key entries, then has each cipher's own IsValidKey judge its key,
 * stopping at the first failure with a reason in `error`. It installs nothing itself; the caller
 * gets the settings back.
 */
#include "framework/storage/cipher_settings_file.h"

#include <cstdlib>

#include "framework/json/jtoken.h"
#include "framework/storage/aes_util.h"
#include "framework/storage/des_util.h"
#include "framework/storage/file_bytes.h"

namespace xq {
namespace {

std::optional<CipherKey> ReadKey(const JObjectPtr& settings, const char* name, std::string& error) {
  const JObjectPtr entry = (*settings)[name]->GetObject();
  // An entry that is not an object leaves both texts empty, so it is reported the same way as a
  // missing text.
  const auto key = entry ? (*entry)["key"]->GetString() : std::nullopt;
  const auto iv = entry ? (*entry)["iv"]->GetString() : std::nullopt;
  if (!key || !iv) {
    error = std::string(name) + " needs the texts \"key\" and \"iv\"";
    return std::nullopt;
  }
  return CipherKey{*key, *iv};
}

}  // namespace

std::optional<CipherSettings> CipherSettingsFile::Read(const std::filesystem::path& path,
                                                       std::string& error) {
  const auto text = ReadFileBytes(path);
  if (!text) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  const JObjectPtr settings = JObject::OptParse(*text, nullptr);
  if (!settings) {
    error = path.string() + " is not a JSON object";
    return std::nullopt;
  }
  auto aes = ReadKey(settings, "AESKey", error);
  // DESKey is read only once AESKey has succeeded; otherwise a second failure would overwrite the
  // first reason.
  auto des = aes ? ReadKey(settings, "DESKey", error) : std::nullopt;
  if (!aes || !des) return std::nullopt;
  if (!AESUtil::IsValidKey(*aes)) {
    // The messages give the required sizes and no part of the key.
    error = "AESKey needs a key of 16, 24 or 32 bytes and an iv of 16";
    return std::nullopt;
  }
  if (!DESUtil::IsValidKey(*des)) {
    error = "DESKey needs a key and an iv of 8 bytes each, and not a weak key";
    return std::nullopt;
  }
  return CipherSettings{std::move(*aes), std::move(*des)};
}

std::filesystem::path CipherSettingsFile::Locate(const std::filesystem::path& dataFolder) {
  // A variable that is set but empty counts as unset and falls back to the data folder.
  if (const char* path = std::getenv(kPathVariable); path != nullptr && *path != '\0') return path;
  return dataFolder / kFileName;
}

}  // namespace xq
