#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/database.h"

namespace xq::server {

struct PassPlayer {
  int64_t player = 0;
  bool made = false;  // first seen now
};

// The game player of the account-pass account with this open id, when `tokenDigest` is its
// newest token's; made on first sight. Runs inside the caller's transaction.
std::optional<PassPlayer> PlayerOfPassLogin(Database& db, std::string_view openId,
                                            std::string_view tokenDigest, int avatar);

}  // namespace xq::server
