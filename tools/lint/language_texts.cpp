/*
 * Gathers one set of keys per language, first from the language's own JSON tables and then from
 * the database's localization rows, and answers lookups from those sets. All reading happens in
 * the constructor; the queries change nothing. Input that cannot be used becomes a problem line
 * and reading goes on with the next table, so one bad file does not hide the state of the others.
 */
#include "tools/lint/language_texts.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "framework/json/jtoken.h"

namespace xq::lint {
namespace {

// File names without extension, looked for in each language's folder, as in
// "zh/UIPrefabText.json".
constexpr std::array<const char*, 3> kTables = {"UIPrefabText", "ClientScriptText", "KavoText"};

// Nothing means the file could not be opened; an empty file gives an empty string, which is left
// to the parser.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

LanguageTexts::LanguageTexts(const std::filesystem::path& assets) {
  ReadTables(assets);
  ReadLocalization(assets / "Data.json");
}

void LanguageTexts::ReadTables(const std::filesystem::path& assets) {
  for (const char* language : kLanguages) {
    auto& keys = keys_[language];
    for (const char* table : kTables) {
      const std::string file = std::string(language) + "/" + table + ".json";
      const std::optional<std::string> text = ReadText(assets / file);
      if (!text) {
        problems_.push_back(file + ": missing");
        continue;
      }
      try {
        const JObjectPtr texts = JObject::Parse(*text);
        if (!texts) {
          problems_.push_back(file + ": not a JSON object");
          continue;
        }
        // Only the key counts here, so a key with an empty text is still present. A key found in
        // several tables is stored once.
        for (const auto& [key, value] : *texts) keys.insert(key);
      } catch (const JsonException& e) {
        problems_.push_back(file + ": does not read: " + e.what());
      }
    }
  }
}

void LanguageTexts::ReadLocalization(const std::filesystem::path& data) {
  const std::optional<std::string> text = ReadText(data);
  if (!text) return;  // a folder without the database has no such table
  JObjectPtr table;
  try {
    const JObjectPtr db = JObject::Parse(*text);
    table = db ? db["Localization"]->OptObject(nullptr) : nullptr;
  } catch (const JsonException& e) {
    problems_.push_back("Data: does not read: " + std::string(e.what()));
    return;
  }
  if (!table) return;
  const JArrayPtr columns = table["Columns"]->OptArray();
  // Languages are found by column name, so their order is free: with Columns "Key", "en", "zh",
  // the English text is row[1] and the Chinese row[2]. The key itself is taken from position 0
  // whatever that column is called.
  std::map<std::string, int> columnOf;
  for (int i = 0; i < columns->Count(); ++i) {
    columnOf[(*columns)[i]->OptString()] = i;
  }
  for (const JTokenPtr& row : table["Values"]->OptArray()) {
    const std::string key = row[0]->OptString();
    for (const char* language : kLanguages) {
      const auto column = columnOf.find(language);
      const std::string value =
          column == columnOf.end() ? std::string() : row[column->second]->OptString();
      // A missing column and an empty cell are treated alike: the problem is noted and the key is
      // not added, so Lacking names this language unless a text table holds the key.
      if (value.empty()) {
        problems_.push_back("Data: Localization: " + key + ": no " + language + " text");
      } else {
        keys_[language].insert(key);
      }
    }
  }
}

bool LanguageTexts::Has(const std::string& language, const std::string& key) const {
  const auto keys = keys_.find(language);
  return keys != keys_.end() && keys->second.contains(key);
}

std::vector<std::string> LanguageTexts::Lacking(const std::string& key) const {
  std::vector<std::string> lacking;
  for (const char* language : kLanguages) {
    if (!Has(language, key)) lacking.emplace_back(language);
  }
  return lacking;
}

bool LanguageTexts::AnyKeyStartsWith(const std::string& prefix) const {
  for (const auto& [language, keys] : keys_) {
    // In sorted order, keys with the prefix stand together, starting at the first key not less
    // than it. Testing that one key is enough: among "TIP_A" and "UI_OK", the prefix "UI_" lands
    // on "UI_OK".
    const auto at = keys.lower_bound(prefix);
    if (at != keys.end() && at->starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace xq::lint
