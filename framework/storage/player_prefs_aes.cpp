/*
 * Turns typed values into text, enciphers the text and puts it into the platform store under a
 * hashed name; reading runs the same path backwards. The typed setters end in SetString and the
 * typed getters start from GetString, so hashing and ciphering happen in one place. Number and
 * bool getters ask GetString for nullopt, which lets absent, undecipherable and unreadable entries
 * all end in the caller's default.
 */
#include "framework/storage/player_prefs_aes.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "framework/storage/aes_util.h"
#include "framework/storage/md5_util.h"
#include "runtime/core/log.h"
#include "runtime/core/prefs.h"

namespace xq {
namespace {

std::string_view Trim(std::string_view text) {
  // The cast is needed because std::isspace is undefined for negative values, which a plain char
  // can hold for bytes from 0x80 up.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Decimal text with an optional sign and blanks around it; the whole text must be the number.
template <class T>
std::optional<T> ParseNumber(const std::optional<std::string>& stored) {
  if (!stored) return std::nullopt;
  std::string_view text = Trim(*stored);
  // std::from_chars accepts a minus but no plus, so a leading plus is dropped first. "+-5" keeps
  // its plus and is refused instead of reading as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An int32_t read refuses "12abc" and "1.5" because the parse stops early, and "3000000000"
  // because it is out of range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The shortest text that reads back as the same value.
template <class T>
std::string NumberText(T value) {
  char buffer[64];
  // 64 characters are enough for these types: an int64_t takes at most 20 and the shortest form of
  // a double at most 24, so the result's error needs no test.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string PlayerPrefsAES::StoredKey(std::string_view name) {
  return MD5Util::GetMD5(name);
}

void PlayerPrefsAES::SetString(std::string_view name, std::string_view value) {
  // Enciphering comes before the store is touched, so a failure here leaves the earlier entry in
  // place.
  auto cipher = AESUtil::DefaultEncrypt(value);
  if (!cipher)
    throw std::runtime_error("Could not store preference value: no cipher keys are installed");
  rt::PlayerPrefs::SetString(StoredKey(name), std::move(*cipher));  // throws when the store refuses
}

void PlayerPrefsAES::SetInt(std::string_view name, int32_t value) {
  SetString(name, NumberText(value));
}
void PlayerPrefsAES::SetLong(std::string_view name, int64_t value) {
  SetString(name, NumberText(value));
}
void PlayerPrefsAES::SetFloat(std::string_view name, float value) {
  SetString(name, NumberText(value));
}
void PlayerPrefsAES::SetDouble(std::string_view name, double value) {
  SetString(name, NumberText(value));
}
void PlayerPrefsAES::SetBool(std::string_view name, bool value) {
  SetString(name, value ? "True" : "False");
}

std::optional<std::string> PlayerPrefsAES::GetString(std::string_view name,
                                                     std::optional<std::string> def) {
  const std::string stored = rt::PlayerPrefs::GetString(StoredKey(name), "");
  // The "" passed as the store's default makes a missing entry look like an empty one, and both
  // give def.
  if (stored.empty()) return def;
  auto plain = AESUtil::DefaultDecrypt(stored);
  if (!plain) {
    rt::Log::Error("[PlayerPrefsAES] the stored value of \"" + std::string(name) +
                   "\" does not decipher; the default is used");
    return def;
  }
  return plain;
}

int32_t PlayerPrefsAES::GetInt(std::string_view name, int32_t def) {
  return ParseNumber<int32_t>(GetString(name, std::nullopt)).value_or(def);
}

int64_t PlayerPrefsAES::GetLong(std::string_view name, int64_t def) {
  return ParseNumber<int64_t>(GetString(name, std::nullopt)).value_or(def);
}

float PlayerPrefsAES::GetFloat(std::string_view name, float def) {
  return ParseNumber<float>(GetString(name, std::nullopt)).value_or(def);
}

double PlayerPrefsAES::GetDouble(std::string_view name, double def) {
  return ParseNumber<double>(GetString(name, std::nullopt)).value_or(def);
}

bool PlayerPrefsAES::GetBool(std::string_view name, bool def) {
  const auto stored = GetString(name, std::nullopt);
  if (!stored) return def;
  std::string text(Trim(*stored));
  // Lowering the case lets "True", as SetBool writes it, match along with "TRUE" or "true"; other
  // text such as "1" gives def.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "true") return true;
  if (text == "false") return false;
  return def;
}

}  // namespace xq
