#pragma once

// The read-only table database of the "Data" asset: one JSON object whose members are
// tables, each {"Columns": [names], "Values": [[cells], ...]} ("Columes" is read where
// "Columns" is missing). Typical use:
//
//   auto items = db["Item"];                 // null when there is no such table
//   auto reader = items->GetReader();
//   while (reader.Read()) Add(reader["ID"]->AsInt(), reader["Name"]->OptString());
//
// A cell that is not there (no such column, a short row) reads as a none token, so the Opt
// reads give their defaults.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {

// A "Data" text whose tables are malformed; the message names the table.
class JsonLiteDBException : public JsonException {
 public:
  JsonLiteDBException(std::string table, const std::string& problem);
  const std::string& TableName() const { return table_; }

 private:
  std::string table_;
};

class JsonLiteDB {
 public:
  class Table;
  class TableReader;

  JsonLiteDB() = default;

  // Replaces every table by those of the text. Malformed JSON throws JsonException and
  // leaves the database as it was; text whose top value is not an object (JsonException)
  // or a malformed table (JsonLiteDBException) leaves it empty and not inited.
  void Load(std::string_view text);
  void Load(const JObjectPtr& data);

  bool Inited() const { return inited_; }
  // The table, or null before a load or when there is no such table.
  std::shared_ptr<const Table> operator[](std::string_view name) const;
  // Table names in the order of the text.
  std::vector<std::string> TableNames() const;

 private:
  void Clear();

  std::vector<std::shared_ptr<const Table>> tables_;
  std::unordered_map<std::string, size_t> by_name_;
  bool inited_ = false;
};

class JsonLiteDB::Table : public std::enable_shared_from_this<Table> {
 public:
  Table(std::string name, std::vector<std::string> columns, std::vector<JArrayPtr> rows);

  const std::string& Name() const { return name_; }
  TableReader GetReader() const;
  int RowsCount() const { return static_cast<int>(rows_.size()); }
  int ColumnsCount() const { return static_cast<int>(columns_.size()); }
  const std::vector<std::string>& Columns() const { return columns_; }
  // The column's position, -1 for a name that is not a column.
  int GetColumeOrdinal(std::string_view name) const;
  // The cell; a none token when the row or column is out of range (a cell past the columns
  // included) or the row is short.
  JTokenPtr GetValue(int row, int column) const;
  // The row, or null when out of range.
  JArrayPtr GetRow(int row) const;

 private:
  std::string name_;
  std::vector<std::string> columns_;
  std::unordered_map<std::string, int> ordinals_;
  std::vector<JArrayPtr> rows_;
};

// Walks a table's rows: Read() moves to the next row, the indexers read its cells.
class JsonLiteDB::TableReader {
 public:
  explicit TableReader(std::shared_ptr<const Table> table) : table_(std::move(table)) {}

  // True while there is a next row.
  bool Read();
  // The current row's cell; a none token named by the column when the column does not
  // exist, there is no current row or the row has no cell there. By ordinal the same: a
  // cell past the columns is absent (the row from GetRow still holds it).
  JTokenPtr operator[](std::string_view column) const;
  JTokenPtr operator[](int ordinal) const;
  int RowsCount() const { return table_->RowsCount(); }
  int ColumnsCount() const { return table_->ColumnsCount(); }
  const std::vector<std::string>& Columns() const { return table_->Columns(); }
  // The current row's compact JSON text ("null" when there is none).
  std::string ToString() const;

 private:
  std::shared_ptr<const Table> table_;
  int row_ = -1;
};

}  // namespace xq
