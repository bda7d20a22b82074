#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace xq::server {

// A failure of the store; the message names the statement or step that failed.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One step of the schema: `sql` (constant text, never built from input) takes the file from
// version - 1 to `version`.
struct Migration {
  int version = 0;
  std::string_view sql;
};

class Statement;

// One SQLite file. Not thread-safe: the store's writer thread is its only user.
class Database {
 public:
  // Opens (creating when missing) and brings the schema to the last migration's version:
  // each migration runs in a transaction of its own together with its "schema_version"
  // row. A file of a newer version than the list knows is refused untouched; a failing
  // migration is rolled back and reported. Once current, the file is switched to WAL.
  Database(const std::filesystem::path& file, std::span<const Migration> migrations);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The version recorded in the file (0 for a file without the table).
  int SchemaVersion();
  // Runs constant SQL (schema, pragmas, transaction control); values go through Statement.
  void Execute(std::string_view sql);
  Statement Prepare(std::string_view sql);
  int64_t LastInsertId() const;
  sqlite3* Handle() const { return db_; }

 private:
  void Migrate(std::span<const Migration> migrations);

  sqlite3* db_ = nullptr;
};

// A prepared statement; parameters are bound by position from 1.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindNull(int index);
  // True while a row is there; false once done.
  bool Step();
  // Runs a statement that gives no rows.
  void Run();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::optional<std::string> OptText(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Rolls back unless committed; "BEGIN IMMEDIATE" so that a writer never waits mid-way.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace xq::server
