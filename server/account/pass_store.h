#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/database.h"

namespace xq::server {

struct PassAccount {
  int64_t id = 0;
  std::string username;
  std::string passwordDigest;  // PasswordDigest's text
  std::string openId;
  std::optional<std::string> tokenDigest;
  bool bound = false;                    // passed the real-name check
  std::optional<std::string> birthDate;  // "YYYY-MM-DD", once bound
  std::optional<int64_t> player;         // the game player, once it logged in there
};

// The account pass's accounts. Each call runs inside the caller's transaction, on the writer
// thread.
class PassAccountStore {
 public:
  explicit PassAccountStore(Database& db) : db_(db) {}

  std::optional<PassAccount> ByUsername(std::string_view username);
  std::optional<PassAccount> ByOpenId(std::string_view openId);
  std::optional<PassAccount> ByTokenDigest(std::string_view tokenDigest);
  std::optional<PassAccount> ByVisitorDevice(std::string_view deviceDigest);
  // A new account with a fresh open id; `visitorDevice` marks the device's visitor account.
  // The user name must be free.
  PassAccount Create(std::string_view username, std::string_view passwordDigest,
                     std::optional<std::string_view> visitorDevice);
  void SetPassword(int64_t account, std::string_view passwordDigest);
  // Replaces the account's token: only the newest login's token is known.
  void SetToken(int64_t account, std::string_view tokenDigest);
  void Bind(int64_t account, std::string_view birthDate);
  void SetPlayer(int64_t account, int64_t player);

 private:
  std::optional<PassAccount> One(std::string_view where, std::string_view value);

  Database& db_;
};

}  // namespace xq::server
