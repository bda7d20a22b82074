#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/database.h"

namespace xq::server {

// An account of the app's older version, waiting to be merged into a player.
struct OldAccount {
  std::string account;   // may be empty: then only the device id finds it
  std::string password;  // in clear here; stored as PasswordDigest
  std::string deviceId;  // the older version's device id; stored as its Digest
  std::string name;
  int64_t rScore = 0;
  int64_t nScore = 0;
  std::string endGame = "{}";  // {chapter: level} as the players' progress keeps it
};

// Stores an old account (the way a deployment imports the older version's accounts); inside
// the caller's transaction, if any.
void AddOldAccount(Database& db, const OldAccount& old);

// The id of the first old account that the account name and password match, or else (an
// empty name or password) that the device id does, with whether it was merged already.
struct OldAccountMatch {
  int64_t id = 0;
  bool merged = false;
};
std::optional<OldAccountMatch> FindOldAccount(Database& db, std::string_view account,
                                              std::string_view password, std::string_view deviceId);

}  // namespace xq::server
