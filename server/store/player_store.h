#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/database.h"

namespace xq::server {

struct PlayerRow {
  int64_t id = 0;
  std::string name;
  int64_t avatar = 0;
  int64_t nScore = 0;
  int64_t rScore = 0;
  std::optional<std::string> location;
};

// The player tables. Each call runs inside the caller's transaction, on the writer thread.
class PlayerStore {
 public:
  explicit PlayerStore(Database& db) : db_(db) {}

  std::optional<int64_t> PlayerOfDevice(std::string_view deviceDigest);
  // A new player with a generated name ("游客<id>").
  PlayerRow Create(int avatar);
  // A new player, linked to the device.
  PlayerRow CreateForDevice(std::string_view deviceDigest, int avatar);
  std::optional<PlayerRow> Load(int64_t id);
  // Replaces the player's token: only the newest login can reconnect.
  void SetToken(int64_t playerId, std::string_view tokenDigest);
  std::optional<std::string> TokenDigest(int64_t playerId);

 private:
  Database& db_;
};

}  // namespace xq::server
