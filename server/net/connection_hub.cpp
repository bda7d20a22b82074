/*
 * Tracks open connections and links each logged-in one to its player in both directions. The maps
 * hold weak pointers, so the hub keeps no connection alive and must lock one before use. players_
 * names a player's current link and playerOf_ the player of a link; the two are changed together,
 * and the presence is told only afterwards.
 */
#include "server/net/connection_hub.h"

#include <vector>

namespace xq::server {

void ConnectionHub::Opened(const std::shared_ptr<Connection>& connection) {
  open_[connection.get()] = connection;
}

// Call it while a shared_ptr still holds the connection: once that has expired, lock() gives null,
// the link no longer counts as current, and LinkLost is not sent.
void ConnectionHub::Closed(const Connection* connection) {
  open_.erase(connection);
  const auto player = playerOf_.find(connection);
  if (player == playerOf_.end()) return;
  const auto owner = players_.find(player->second);
  const int64_t id = player->second;
  const bool current = owner != players_.end() && owner->second.lock().get() == connection;
  if (current) players_.erase(owner);
  playerOf_.erase(player);
  if (current && presence_) presence_->LinkLost(id);
}

void ConnectionHub::LoggedIn(const std::shared_ptr<Connection>& connection, int64_t player,
                             const JTokenPtr& result) {
  // A connection that logs in again, perhaps as another player, first gives up its old entry, so
  // pushes for the former player no longer reach it.
  if (const auto previous = playerOf_.find(connection.get()); previous != playerOf_.end()) {
    const auto owner = players_.find(previous->second);
    if (owner != players_.end() && owner->second.lock() == connection) players_.erase(owner);
  }
  if (const auto owner = players_.find(player); owner != players_.end()) {
    const std::shared_ptr<Connection> older = owner->second.lock();
    if (older && older != connection) {
      // Removed before Kill, so the older link's Closed finds no player and does not report the
      // player as lost.
      playerOf_.erase(older.get());
      older->Kill("您的账号已在别处登录");
    }
  }
  players_[player] = connection;
  playerOf_[connection.get()] = player;
  if (presence_) presence_->LoggedIn(player, result);
}

bool ConnectionHub::IsOnline(int64_t player) const {
  const auto owner = players_.find(player);
  return owner != players_.end() && !owner->second.expired();
}

bool ConnectionHub::Push(int64_t player, std::string text) {
  const auto owner = players_.find(player);
  if (owner == players_.end()) return false;
  const std::shared_ptr<Connection> connection = owner->second.lock();
  if (!connection) return false;
  connection->Push(std::move(text));
  return true;
}

void ConnectionHub::Answered(const Connection* connection, int id,
                             const std::optional<std::string>& error, const JTokenPtr& result) {
  // Answers from a connection that is not logged in, or was replaced by a newer login, are
  // dropped.
  const auto player = playerOf_.find(connection);
  if (player != playerOf_.end() && presence_)
    presence_->Answered(player->second, id, error, result);
}

void ConnectionHub::ShutdownAll() {
  // The connections are gathered first because a Shutdown that leads to Closed would erase from
  // open_ during the loop.
  std::vector<std::shared_ptr<Connection>> open;
  for (const auto& [key, connection] : open_)
    if (auto alive = connection.lock()) open.push_back(std::move(alive));
  for (const auto& connection : open) connection->Shutdown();
}

}  // namespace xq::server
