/*
 * Builds tables from a parsed JSON object and keeps them in source order, with an index from name
 * to position beside them. Load gathers everything in local containers and moves them into the
 * members only after each table has passed its checks, so an error midway leaves no half-filled
 * database. The checks cover the shape of a table and its rows but not the number of cells in a
 * row.
 */
#include "framework/tabledb/json_lite_db.h"

#include <unordered_set>

namespace xq {
namespace {

// The column names of a table member, checked: strings, each once.
std::vector<std::string> ReadColumns(const std::string& table, const JObject& source) {
  JArrayPtr names = source["Columns"]->GetArray();
  // The second spelling is also tried when "Columns" is there but is not an array.
  if (!names) names = source["Columes"]->GetArray();
  if (!names) throw JsonLiteDBException(table, "Column not exists");
  std::vector<std::string> columns;
  std::unordered_set<std::string> seen;
  for (const JTokenPtr& name : *names) {
    auto text = name->GetString();
    if (!text) {
      throw JsonLiteDBException(table,
                                "Column " + std::to_string(columns.size()) + " is not a string");
    }
    if (!seen.insert(*text).second) {
      throw JsonLiteDBException(table, "Column \"" + *text + "\" repeats");
    }
    columns.push_back(std::move(*text));
  }
  return columns;
}

std::shared_ptr<const JsonLiteDB::Table> ReadTable(const std::string& name, const JToken& source) {
  JObjectPtr object = source.GetObject();
  if (!object) throw JsonLiteDBException(name, "Table is not an object");
  std::vector<std::string> columns = ReadColumns(name, *object);
  JArrayPtr values = object->operator[]("Values")->GetArray();
  if (!values) throw JsonLiteDBException(name, "Values not exists");
  std::vector<JArrayPtr> rows;
  rows.reserve(static_cast<size_t>(values->Count()));
  for (const JTokenPtr& row : *values) {
    JArrayPtr cells = row->GetArray();
    if (!cells) {
      throw JsonLiteDBException(name, "Row " + std::to_string(rows.size()) + " is not an array");
    }
    rows.push_back(std::move(cells));
  }
  return std::make_shared<JsonLiteDB::Table>(name, std::move(columns), std::move(rows));
}

}  // namespace

JsonLiteDBException::JsonLiteDBException(std::string table, const std::string& problem)
    : JsonException(problem + " (table \"" + table + "\")"), table_(std::move(table)) {}

void JsonLiteDB::Load(std::string_view text) {
  // Parsing comes before any clearing, so a parse error thrown here cannot disturb the loaded
  // tables.
  JTokenPtr parsed = JToken::Parse(text);
  JObjectPtr data = parsed ? parsed->GetObject() : nullptr;
  if (!data) {
    // This path never reaches the other Load, so it has to clear for itself.
    Clear();
    throw JsonException("Data is not a JSON object");
  }
  Load(data);
}

void JsonLiteDB::Load(const JObjectPtr& data) {
  Clear();
  if (!data) throw JsonException("Data is not a JSON object");
  std::vector<std::shared_ptr<const Table>> tables;
  std::unordered_map<std::string, size_t> by_name;
  for (const auto& [name, source] : *data) {
    // The size before the push is the position the table is about to take, 0 for the first.
    by_name.emplace(name, tables.size());
    tables.push_back(ReadTable(name, *source));
  }
  tables_ = std::move(tables);
  by_name_ = std::move(by_name);
  inited_ = true;
}

void JsonLiteDB::Clear() {
  tables_.clear();
  by_name_.clear();
  inited_ = false;
}

std::shared_ptr<const JsonLiteDB::Table> JsonLiteDB::operator[](std::string_view name) const {
  if (!inited_) return nullptr;
  auto found = by_name_.find(std::string(name));
  // The caller shares ownership, so a table in hand outlives a later Load or Clear.
  return found == by_name_.end() ? nullptr : tables_[found->second];
}

std::vector<std::string> JsonLiteDB::TableNames() const {
  std::vector<std::string> names;
  for (const auto& table : tables_) names.push_back(table->Name());
  return names;
}

}  // namespace xq
