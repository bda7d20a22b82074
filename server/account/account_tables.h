#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the account pass. Passwords are kept as salted slow digests, tokens and
// device ids as digests; of a real-name check only the bound flag and the birth date are kept,
// never the name or the number. An account's game player is made on its first game login.
// The old version's accounts wait in `old_accounts` until merged into one player, once.
inline constexpr std::string_view kAccountTablesSql =
    "CREATE TABLE pass_accounts ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  username TEXT NOT NULL UNIQUE,"
    "  password_digest TEXT NOT NULL,"
    "  open_id TEXT NOT NULL UNIQUE,"
    "  visitor_device_digest TEXT UNIQUE,"
    "  token_digest TEXT,"
    "  bound INTEGER NOT NULL DEFAULT 0,"
    "  birth_date TEXT,"
    "  player_id INTEGER REFERENCES players (id),"
    "  created_at INTEGER NOT NULL);"
    "CREATE INDEX pass_accounts_by_token ON pass_accounts (token_digest);"
    "CREATE TABLE old_accounts ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  account TEXT NOT NULL DEFAULT '',"
    "  password_digest TEXT NOT NULL DEFAULT '',"
    "  device_digest TEXT NOT NULL DEFAULT '',"
    "  name TEXT NOT NULL DEFAULT '',"
    "  r_score INTEGER NOT NULL DEFAULT 0,"
    "  n_score INTEGER NOT NULL DEFAULT 0,"
    "  end_game TEXT NOT NULL DEFAULT '{}',"
    "  merged_into INTEGER REFERENCES players (id));"
    "CREATE INDEX old_accounts_by_account ON old_accounts (account);"
    "CREATE INDEX old_accounts_by_device ON old_accounts (device_digest);";

}  // namespace xq::server
