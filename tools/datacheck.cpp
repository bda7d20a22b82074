// datacheck: loads a table database ("Data") file and lists its tables with their row and
// column counts. A file that does not load exits 1 naming the problem.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "framework/tabledb/json_lite_db.h"

namespace {

// Rows with fewer cells than columns; their missing cells read as none.
int ShortRows(const xq::JsonLiteDB::Table& table) {
  int count = 0;
  for (int row = 0; row < table.RowsCount(); ++row) {
    if (table.GetRow(row)->Count() < table.ColumnsCount()) ++count;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: datacheck FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "datacheck: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  xq::JsonLiteDB db;
  try {
    db.Load(text.str());
  } catch (const xq::JsonException& e) {
    std::cerr << "datacheck: " << e.what() << "\n";
    return 1;
  }
  for (const std::string& name : db.TableNames()) {
    auto table = db[name];
    std::cout << name << ": " << table->RowsCount() << " rows, " << table->ColumnsCount()
              << " columns";
    if (int short_rows = ShortRows(*table)) {
      std::cout << ", " << short_rows << " short rows (missing cells read as none)";
    }
    std::cout << "\n";
  }
  return 0;
}
