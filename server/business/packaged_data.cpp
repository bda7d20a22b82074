/*
 * Loads the packaged tables from one JSON file and gives typed access to them. Load also copies
 * the key and value texts of "MiscConfig" into a map, from which Misc, Number and Numbers answer.
 * Faults in the data surface as std::runtime_error naming the file or the key.
 */
#include "server/business/packaged_data.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace xq::server {
namespace {

int64_t WholeNumber(std::string_view text, const std::string& what) {
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x", " 12", an empty text and a value beyond 64 bits
  // all throw.
  if (text.empty() || fault != std::errc() || end != text.data() + text.size())
    throw std::runtime_error(what + " is not a whole number: \"" + std::string(text) + "\"");
  return value;
}

}  // namespace

PackagedData PackagedData::Load(const std::filesystem::path& dataFile) {
  std::ifstream in(dataFile, std::ios::binary);
  if (!in) throw std::runtime_error("packaged data: cannot read " + dataFile.string());
  std::ostringstream text;
  text << in.rdbuf();
  PackagedData data;
  data.file_ = dataFile;
  data.db_ = std::make_shared<JsonLiteDB>();
  try {
    data.db_->Load(text.str());
  } catch (const JsonException& e) {
    throw std::runtime_error("packaged data: " + dataFile.string() + ": " + e.what());
  }
  // The table may be absent: loading still succeeds, and a later Misc call throws for its key. Of
  // two rows with the same key, the later one wins.
  if (const auto misc = (*data.db_)["MiscConfig"]) {
    auto reader = misc->GetReader();
    while (reader.Read()) data.misc_[reader["Key"]->OptString()] = reader["Value"]->OptString();
  }
  return data;
}

std::shared_ptr<const JsonLiteDB::Table> PackagedData::Table(std::string_view name) const {
  auto table = (*db_)[name];
  if (!table)
    throw std::runtime_error("packaged data: " + file_.string() + " has no \"" + std::string(name) +
                             "\" table");
  return table;
}

const std::string& PackagedData::Misc(const std::string& key) const {
  const auto found = misc_.find(key);
  if (found == misc_.end()) throw std::runtime_error("packaged data: \"" + key + "\" is missing");
  return found->second;
}

int64_t PackagedData::Number(const std::string& key) const {
  return WholeNumber(Misc(key), "packaged data: \"" + key + "\"");
}

std::vector<int64_t> PackagedData::Numbers(const std::string& key) const {
  std::vector<int64_t> list;
  // The view looks into the text stored in the map, which Misc returns by reference, so it stays
  // valid through the loop.
  std::string_view rest = Misc(key);
  for (;;) {
    const size_t comma = rest.find(',');
    // "3,5" gives 3, then 5, and ends where no comma is left. An empty part is an error, so "3,"
    // throws after the 3.
    list.push_back(WholeNumber(rest.substr(0, comma), "packaged data: \"" + key + "\""));
    if (comma == std::string_view::npos) return list;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace xq::server
