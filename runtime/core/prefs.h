#pragma once
// Stored preferences: typed entries (int, float, text) kept as one JSON file in the
// persistent folder and written at once on every change, by replacing the file whole.
// Reading an entry as another type than it was stored with gives the fallback.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

class PrefsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // The file is read on first use. A file that cannot be read is logged, kept aside as
  // "<name>.corrupt" and the store starts empty.
  explicit PrefsStore(std::filesystem::path file) : file_(std::move(file)) {}

  int GetInt(std::string_view key, int fallback);
  float GetFloat(std::string_view key, float fallback);
  std::string GetString(std::string_view key, std::string_view fallback);
  // Each throws std::runtime_error "Could not store preference value: ..." when the file
  // cannot be written; the entry then keeps its old value.
  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes are immediate; Save only writes again.
  void Save();

  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();
  void Set(std::string_view key, Value value);
  void Write() const;
  template <class T>
  T Get(std::string_view key, T fallback);

  std::filesystem::path file_;
  bool loaded_ = false;
  std::map<std::string, Value, std::less<>> entries_;
};

// The running world's preferences (throws std::logic_error when no world runs).
namespace PlayerPrefs {
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
void Save();
}  // namespace PlayerPrefs

}  // namespace rt
