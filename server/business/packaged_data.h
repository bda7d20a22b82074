#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/tabledb/json_lite_db.h"

namespace xq::server {

// The packaged table database ("Data.json") as the business and stall rules read it: the
// tables the client reads too, so both sides agree on every price and limit.
class PackagedData {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is not the database.
  static PackagedData Load(const std::filesystem::path& dataFile);

  // A table; throws std::runtime_error when the database has none of that name.
  std::shared_ptr<const JsonLiteDB::Table> Table(std::string_view name) const;
  // A "MiscConfig" whole number; throws when the row is missing or not one.
  int64_t Number(const std::string& key) const;
  // A "MiscConfig" list of whole numbers separated by ","; throws as Number does.
  std::vector<int64_t> Numbers(const std::string& key) const;

 private:
  const std::string& Misc(const std::string& key) const;

  std::filesystem::path file_;
  std::shared_ptr<JsonLiteDB> db_;
  std::map<std::string, std::string, std::less<>> misc_;
};

}  // namespace xq::server
