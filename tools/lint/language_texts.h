#pragma once
// The text keys each language has: its three text tables and the columns of the "Localization"
// table of the "Data" database, which the client merges into the same dictionary.

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace xq::lint {

inline constexpr std::array<const char*, 4> kLanguages = {"zh", "zht", "en", "vi"};

class LanguageTexts {
 public:
  // Reads the tables below `assets`; what does not read is a problem (see problems()).
  explicit LanguageTexts(const std::filesystem::path& assets);

  bool Has(const std::string& language, const std::string& key) const;
  // The languages (of kLanguages) that lack `key`.
  std::vector<std::string> Lacking(const std::string& key) const;
  // Whether any key of any language starts with `prefix`.
  bool AnyKeyStartsWith(const std::string& prefix) const;

  // Tables that do not read and "Localization" rows without a text in every language.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void ReadTables(const std::filesystem::path& assets);
  void ReadLocalization(const std::filesystem::path& data);

  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> keys_;
  std::vector<std::string> problems_;
};

}  // namespace xq::lint
