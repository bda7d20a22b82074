/*
 * Creates and loads players and keeps the digests of their devices and tokens. A login can find
 * the player by device digest, or make one with CreateForDevice, and then store a token with
 * SetToken. Digests are stored and returned as given; hashing and comparing are left to the
 * caller.
 */
#include "server/store/player_store.h"

namespace xq::server {

std::optional<int64_t> PlayerStore::PlayerOfDevice(std::string_view deviceDigest) {
  Statement query = db_.Prepare("SELECT player_id FROM devices WHERE device_digest = ?1");
  query.Bind(1, deviceDigest);
  if (!query.Step()) return std::nullopt;
  return query.Int(0);
}

PlayerRow PlayerStore::Create(int avatar) {
  // The name contains the id, which exists only after the insert, and the column refuses NULL, so
  // an empty name holds the place. Id 42 then becomes "游客42".
  db_.Prepare("INSERT INTO players (name, avatar, created_at) VALUES ('', ?1, strftime('%s'))")
      .Bind(1, avatar)
      .Run();
  PlayerRow player;
  player.id = db_.LastInsertId();
  player.avatar = avatar;
  player.name = "游客" + std::to_string(player.id);
  db_.Prepare("UPDATE players SET name = ?1 WHERE id = ?2")
      .Bind(1, player.name)
      .Bind(2, player.id)
      .Run();
  return player;
}

PlayerRow PlayerStore::CreateForDevice(std::string_view deviceDigest, int avatar) {
  const PlayerRow player = Create(avatar);
  // A digest can be linked once. For a known device this throws, and the caller's rollback removes
  // the new player too.
  db_.Prepare("INSERT INTO devices (device_digest, player_id) VALUES (?1, ?2)")
      .Bind(1, deviceDigest)
      .Bind(2, player.id)
      .Run();
  return player;
}

std::optional<PlayerRow> PlayerStore::Load(int64_t id) {
  Statement query =
      db_.Prepare("SELECT name, avatar, n_score, r_score, location FROM players WHERE id = ?1");
  query.Bind(1, id);
  if (!query.Step()) return std::nullopt;
  return PlayerRow{id, query.Text(0), query.Int(1), query.Int(2), query.Int(3), query.OptText(4)};
}

void PlayerStore::SetToken(int64_t playerId, std::string_view tokenDigest) {
  // The player id is the key, so a second login overwrites the first one's digest and time.
  db_.Prepare(
         "INSERT INTO tokens (player_id, digest, issued_at) VALUES (?1, ?2, strftime('%s')) "
         "ON CONFLICT (player_id) DO UPDATE SET digest = excluded.digest, "
         "issued_at = excluded.issued_at")
      .Bind(1, playerId)
      .Bind(2, tokenDigest)
      .Run();
}

std::optional<std::string> PlayerStore::TokenDigest(int64_t playerId) {
  Statement query = db_.Prepare("SELECT digest FROM tokens WHERE player_id = ?1");
  query.Bind(1, playerId);
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

}  // namespace xq::server
