/*
 * Resolves cells by row and column position, with column names mapped to positions once in the
 * constructor. A reader holds just a row position and a share of the table, and leaves the bounds
 * checks to GetRow and GetValue.
 */
#include "framework/tabledb/json_lite_db.h"

namespace xq {

JsonLiteDB::Table::Table(std::string name, std::vector<std::string> columns,
                         std::vector<JArrayPtr> rows)
    : name_(std::move(name)), columns_(std::move(columns)), rows_(std::move(rows)) {
  // emplace keeps the first position if a name repeats.
  for (size_t i = 0; i < columns_.size(); ++i) ordinals_.emplace(columns_[i], static_cast<int>(i));
}

JsonLiteDB::TableReader JsonLiteDB::Table::GetReader() const {
  // Works only for a table already owned by a shared_ptr, as ReadTable makes it.
  return TableReader(shared_from_this());
}

int JsonLiteDB::Table::GetColumeOrdinal(std::string_view name) const {
  auto found = ordinals_.find(std::string(name));
  return found == ordinals_.end() ? -1 : found->second;
}

JTokenPtr JsonLiteDB::Table::GetValue(int row, int column) const {
  // With three columns, column 3 gives a none token with an empty name, while a short row gives
  // one carrying the column's name.
  const bool named = column >= 0 && column < ColumnsCount();
  JArrayPtr cells = GetRow(row);
  // A cell past the columns has no name to be read by, so no ordinal reaches it either.
  if (!named || !cells || column >= cells->Count())
    return std::make_shared<JNone>(named ? columns_[static_cast<size_t>(column)] : "");
  return cells[column];
}

JArrayPtr JsonLiteDB::Table::GetRow(int row) const {
  if (row < 0 || row >= RowsCount()) return nullptr;
  return rows_[static_cast<size_t>(row)];
}

bool JsonLiteDB::TableReader::Read() {
  // Stops at RowsCount, so further calls stay false: two rows give positions 0 and 1, then 2 with
  // false.
  if (row_ < RowsCount()) ++row_;
  return row_ < RowsCount();
}

JTokenPtr JsonLiteDB::TableReader::operator[](std::string_view column) const {
  int ordinal = table_->GetColumeOrdinal(column);
  if (ordinal < 0) return std::make_shared<JNone>(std::string(column));
  return table_->GetValue(row_, ordinal);
}

JTokenPtr JsonLiteDB::TableReader::operator[](int ordinal) const {
  return table_->GetValue(row_, ordinal);
}

std::string JsonLiteDB::TableReader::ToString() const {
  JArrayPtr row = table_->GetRow(row_);
  return row ? row->ToString() : "null";
}

}  // namespace xq
