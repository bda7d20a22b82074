/*
 * Keeps typed preferences in a map backed by one JSON file. The first access loads the file; each
 * change then edits the map, writes all of it to a temporary file, renames that over the old one,
 * and puts the map back if the write throws. The PlayerPrefs functions forward to the running
 * world's store. The store takes no lock, so calls from several threads must be ordered by the
 * callers.
 */
#include "runtime/core/prefs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "framework/json/jtoken.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace rt {
namespace {

// Each entry is {"int": n}, {"float": x} or {"string": "text"}, so the type survives.
xq::JObjectPtr ToJson(const std::map<std::string, PrefsStore::Value, std::less<>>& entries) {
  xq::JObjectPtr root = xq::JObject::New();
  for (const auto& [key, value] : entries) {
    xq::JObjectPtr entry = xq::JObject::New();
    if (const int* i = std::get_if<int>(&value)) entry->Add("int", *i);
    if (const float* f = std::get_if<float>(&value)) entry->Add("float", *f);
    if (const std::string* s = std::get_if<std::string>(&value)) entry->Add("string", *s);
    root->Add(key, entry);
  }
  return root;
}

}  // namespace

void PrefsStore::Load() {
  if (loaded_) return;
  // Set before reading, so a file that fails to parse is not tried again on later calls.
  loaded_ = true;
  std::error_code ec;
  // A missing file is a normal first run: the map stays empty and nothing is logged. With the
  // error_code overload a failed query does not throw and also reads as missing.
  if (!std::filesystem::exists(file_, ec)) return;
  try {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open");
    std::stringstream text;
    text << in.rdbuf();
    const xq::JObjectPtr root = xq::JObject::Parse(text.str());
    if (!root) throw std::runtime_error("empty file");
    for (const auto& [key, entry] : *root) {
      const xq::JObjectPtr typed = entry->AsObject();
      // The member name decides the type, not the look of the number: {"float": 2} loads as a
      // float. An entry with none of the three throws, which gives up the whole file.
      if (auto i = (*typed)["int"]; i->IsNumber()) {
        entries_[key] = i->AsInt();
      } else if (auto f = (*typed)["float"]; f->IsNumber()) {
        entries_[key] = f->AsFloat();
      } else if (auto s = (*typed)["string"]; s->IsString()) {
        entries_[key] = s->AsString();
      } else {
        throw std::runtime_error("entry \"" + key + "\" has no typed value");
      }
    }
  } catch (const std::exception& e) {
    // Entries read before the failure go too, so the store never works from half a file.
    entries_.clear();
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    Log::Error("preferences file " + file_.string() + " is unreadable (" + e.what() +
               "); kept as " + aside.string() + ", starting empty");
  }
}

void PrefsStore::Write() const {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path temp = file_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << ToJson(entries_)->ToFormatString();
    // Closed before the check because buffered text may fail only when flushed; a truncated file
    // must not reach the rename.
    out.close();
    if (!out)
      throw std::runtime_error("Could not store preference value: cannot write " + temp.string());
  }
  // The old file stays in place until this step, so a failure while writing the temporary leaves
  // the stored preferences as they were.
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("Could not store preference value: cannot replace " + file_.string());
  }
}

void PrefsStore::Set(std::string_view key, Value value) {
  Load();
  auto it = entries_.find(key);
  // Stays empty for a new key, which tells the rollback below whether to restore a value or erase
  // the entry.
  std::optional<Value> old;
  if (it != entries_.end()) {
    old = std::move(it->second);
    it->second = std::move(value);
  } else {
    it = entries_.emplace(std::string(key), std::move(value)).first;
  }
  try {
    Write();
  } catch (...) {
    if (old) {
      it->second = std::move(*old);
    } else {
      entries_.erase(it);
    }
    throw;
  }
}

template <class T>
T PrefsStore::Get(std::string_view key, T fallback) {
  Load();
  // The map's std::less<> compares a string_view directly, so the lookup builds no std::string.
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}

int PrefsStore::GetInt(std::string_view key, int fallback) {
  return Get<int>(key, fallback);
}

float PrefsStore::GetFloat(std::string_view key, float fallback) {
  return Get<float>(key, fallback);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) {
  return Get<std::string>(key, std::string(fallback));
}

bool PrefsStore::HasKey(std::string_view key) {
  Load();
  return entries_.contains(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
  Load();
  auto it = entries_.find(key);
  // Deleting an absent key succeeds without touching the disk.
  if (it == entries_.end()) return;
  Value old = std::move(it->second);
  entries_.erase(it);
  try {
    Write();
  } catch (...) {
    entries_.emplace(std::string(key), std::move(old));
    throw;
  }
}

void PrefsStore::DeleteAll() {
  Load();
  auto old = std::move(entries_);
  // A moved-from map has unspecified contents, so it is cleared to make sure that Write stores an
  // empty one.
  entries_.clear();
  try {
    Write();
  } catch (...) {
    entries_ = std::move(old);
    throw;
  }
}

void PrefsStore::Save() {
  // Loading comes first, since writing from a store not yet read would replace the file's entries
  // with an empty map.
  Load();
  Write();
}

namespace PlayerPrefs {
int GetInt(std::string_view key, int fallback) {
  return World::Get().prefs().GetInt(key, fallback);
}
float GetFloat(std::string_view key, float fallback) {
  return World::Get().prefs().GetFloat(key, fallback);
}
std::string GetString(std::string_view key, std::string_view fallback) {
  return World::Get().prefs().GetString(key, fallback);
}
void SetInt(std::string_view key, int value) {
  World::Get().prefs().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
  World::Get().prefs().SetFloat(key, value);
}
void SetString(std::string_view key, std::string value) {
  World::Get().prefs().SetString(key, std::move(value));
}
bool HasKey(std::string_view key) {
  return World::Get().prefs().HasKey(key);
}
void DeleteKey(std::string_view key) {
  World::Get().prefs().DeleteKey(key);
}
void DeleteAll() {
  World::Get().prefs().DeleteAll();
}
void Save() {
  World::Get().prefs().Save();
}
}  // namespace PlayerPrefs

}  // namespace rt
