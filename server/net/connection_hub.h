#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace xq::server {

// An open connection the server can end.
class Connection {
 public:
  virtual ~Connection() = default;
  // Ends the connection at once (no close handshake is awaited).
  virtual void Shutdown() = 0;
  // Tells the client why and closes: another login of its player.
  virtual void Kill(std::string_view reason) = 0;
};

// The open connections and which player each plays as. Network thread only.
class ConnectionHub {
 public:
  void Opened(const std::shared_ptr<Connection>& connection);
  void Closed(const Connection* connection);
  // Makes `connection` the player's; an older connection of the player is killed.
  void LoggedIn(const std::shared_ptr<Connection>& connection, int64_t player);
  void ShutdownAll();
  size_t OpenCount() const { return open_.size(); }

 private:
  std::unordered_map<const Connection*, std::weak_ptr<Connection>> open_;
  std::unordered_map<int64_t, std::weak_ptr<Connection>> players_;
  std::unordered_map<const Connection*, int64_t> playerOf_;
};

}  // namespace xq::server
