#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// Stored preferences with hashed names and enciphered values: each entry is kept in the
// platform store under the MD5 of its name, its value as the Base64 of its AES encipherment
// with the installed "AESKey". Typed values are stored as text (decimal numbers, "True" and
// "False").
class PlayerPrefsAES {
 public:
  // Throws std::runtime_error("Could not store preference value: ...") when the value cannot
  // be enciphered (no keys installed) or the store refuses it.
  static void SetString(std::string_view name, std::string_view value);
  static void SetInt(std::string_view name, int32_t value);
  static void SetLong(std::string_view name, int64_t value);
  static void SetFloat(std::string_view name, float value);
  static void SetDouble(std::string_view name, double value);
  static void SetBool(std::string_view name, bool value);

  // `def` for an absent or empty entry, and (logged, without the value) for one that does
  // not decipher.
  static std::optional<std::string> GetString(std::string_view name,
                                              std::optional<std::string> def);
  // `def` also when the text does not read as that type.
  static int32_t GetInt(std::string_view name, int32_t def);
  static int64_t GetLong(std::string_view name, int64_t def);
  static float GetFloat(std::string_view name, float def);
  static double GetDouble(std::string_view name, double def);
  static bool GetBool(std::string_view name, bool def);

  // The platform store's key of an entry: 32 lower-case hex digits.
  static std::string StoredKey(std::string_view name);
};

}  // namespace xq
