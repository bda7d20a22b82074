/*
 * Wraps the SQLite C interface so that destructors release the handles and errors arrive as
 * StoreError. Opening a Database brings its schema up to date; after that a caller opens a
 * Transaction, prepares Statements, binds them, steps through the rows and commits. Statements
 * must be destroyed before their Database, because sqlite3_close refuses to close while one is
 * left.
 */
#include "server/store/database.h"

#include <sqlite3.h>

namespace xq::server {
namespace {

// SQLite's message describes the latest call on the connection, so this must run before any other
// call on it.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Database::Database(const std::filesystem::path& file, std::span<const Migration> migrations) {
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
  // once.
  const int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which must be closed. The message belongs to
    // that handle, so it is copied first.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open " + file.string() + ": " + message);
  }
  try {
    sqlite3_busy_timeout(db_, 5000);
    // SQLite sets this per connection and ignores it inside a transaction, so it has to come
    // before the migrations.
    Execute("PRAGMA foreign_keys = ON");
    Migrate(migrations);
    Execute("PRAGMA journal_mode = WAL");
    // In WAL mode a commit survives a crash of the process; only a power loss may lose the
    // last ones, which a stand-in server accepts for the speed.
    Execute("PRAGMA synchronous = NORMAL");
  } catch (...) {
    // A constructor that throws does not run its destructor, so the handle is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Database::~Database() {
  sqlite3_close(db_);
}

int Database::SchemaVersion() {
  // Looks for the table first, since preparing a query on a missing one would throw.
  Statement exists =
      Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
  if (!exists.Step()) return 0;
  Statement version = Prepare("SELECT MAX(version) FROM schema_version");
  // MAX over an empty table gives one row holding NULL, which Int reads as 0.
  return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

void Database::Migrate(std::span<const Migration> migrations) {
  // Takes the last entry as the newest, so the list must be in ascending order.
  const int known = migrations.empty() ? 0 : migrations.back().version;
  const int current = SchemaVersion();
  if (current > known)
    throw StoreError("the data file has schema version " + std::to_string(current) +
                     ", newer than this server's " + std::to_string(known) +
                     "; it was left unchanged");
  for (const Migration& migration : migrations) {
    // A file at version 9 with a list up to 12 runs 10, 11 and 12 only.
    if (migration.version <= current) continue;
    Transaction transaction(*this);
    try {
      Execute(
          "CREATE TABLE IF NOT EXISTS schema_version ("
          "version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
      Execute(migration.sql);
      // strftime gives text; the INTEGER column turns it into a number.
      Prepare("INSERT INTO schema_version (version, applied_at) VALUES (?1, strftime('%s'))")
          .Bind(1, migration.version)
          .Run();
    } catch (const StoreError& e) {
      throw StoreError("migration to schema version " + std::to_string(migration.version) +
                       " failed, the file was left at version " + std::to_string(current) + ": " +
                       e.what());
    }
    transaction.Commit();
  }
}

void Database::Execute(std::string_view sql) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise. Unlike Prepare,
  // it runs every statement in the text.
  const std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreError(message);
  }
}

Statement Database::Prepare(std::string_view sql) {
  return Statement(db_, sql);
}

int64_t Database::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

// Only the first statement in the text is compiled; anything after it is dropped.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK)
    Fail(db_, "prepare");
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  // Leaves one owner to finalize the handle; finalizing null does nothing.
  other.stmt_ = nullptr;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the argument may be a temporary.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(db_, "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "step");
}

void Statement::Run() {
  while (Step()) {
  }
}

// Columns count from 0, while Bind counts from 1. NULL reads as 0.
int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const {
  return OptText(column).value_or("");
}

std::optional<std::string> Statement::OptText(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The length is asked for after the text, so it counts the bytes of that UTF-8 form and keeps
  // embedded zeros.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

Transaction::Transaction(Database& db) : db_(db) {
  // SQLite does not nest BEGIN, so a second Transaction on the same Database throws while one is
  // open.
  db_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const StoreError&) {
    // The failure that brought us here already rolled the transaction back.
  }
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  // Reached only when COMMIT succeeded; if it throws, the destructor still tries to roll back.
  open_ = false;
}

}  // namespace xq::server
